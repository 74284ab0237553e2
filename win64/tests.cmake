# The real game under Wine, in an X server with a window manager, played by
# the suites that play the Linux game. Wine serves one display per prefix at a
# time: these suites have a prefix of their own and take turns.
set(RIVANELLE_HOST_BUILD_TESTS ${RIVANELLE_HOST_BUILD}/tests)
foreach(suite board windows keyboard)
    add_test(NAME windows_${suite}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/x11/${suite}.sh $<TARGET_FILE:rivanelle>)
    set_tests_properties(windows_${suite} PROPERTIES TIMEOUT 900 RESOURCE_LOCK wine_display LABELS windows
        ENVIRONMENT "DESKTOP_WM=openbox;WINE_PREFIX=${PROJECT_BINARY_DIR}/wine-x11;FIRST_COLOUR=${RIVANELLE_HOST_BUILD_TESTS}/first-colour")
endforeach()

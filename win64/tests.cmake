# The real game under Wine, in an X server with a window manager, played by
# the suites that play the Linux game, one of them in English. Wine serves
# one display per prefix at a time: these suites have a prefix of their own
# and take turns.
set(RIVANELLE_HOST_BUILD_TESTS ${RIVANELLE_HOST_BUILD}/tests)
add_executable(window-probe ${PROJECT_SOURCE_DIR}/win64/window-probe.cpp)
target_link_options(window-probe PRIVATE -municode)
# Reads the setup program's version information and the shortcuts it makes.
target_link_libraries(window-probe PRIVATE version ole32 uuid)
foreach(suite board forms keyboard english)
    add_test(NAME windows_${suite}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/x11/${suite}.sh $<TARGET_FILE:rivanelle>)
    set_tests_properties(windows_${suite} PROPERTIES TIMEOUT 900 RESOURCE_LOCK wine_display LABELS windows
        ENVIRONMENT "DESKTOP_WM=openbox;WINE_PREFIX=${PROJECT_BINARY_DIR}/wine-x11;WINDOW_PROBE=$<TARGET_FILE:window-probe>;FIRST_COLOUR=${RIVANELLE_HOST_BUILD_TESTS}/first-colour;BOARD_LAYOUT=${RIVANELLE_HOST_BUILD_TESTS}/board-layout")
endforeach()

# The installer, in a Wine prefix of its own: its version information, its
# pages in French and the game started from the last one, then installed
# silently over it, the installed game played to a win, uninstalled silently.
add_test(NAME windows_installer
         COMMAND sh -c "cpack -G NSIS >cpack-test.log && sh '${PROJECT_SOURCE_DIR}/win64/test-installer.sh' rivanelle-${PROJECT_VERSION}-win64-setup.exe rivanelle.exe bash '${PROJECT_SOURCE_DIR}/tests/x11/board.sh'"
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(windows_installer PROPERTIES TIMEOUT 900 LABELS windows
                     ENVIRONMENT "DESKTOP_WM=openbox;WINDOW_PROBE=$<TARGET_FILE:window-probe>;BOARD_LAYOUT=${RIVANELLE_HOST_BUILD_TESTS}/board-layout")

# The installer's texts made from po/: translations, French where there is
# none, what makensis accepts.
add_test(NAME windows_installer_texts COMMAND sh ${PROJECT_SOURCE_DIR}/win64/test-installer-texts.sh ${MAKE_CATALOGUE})
set_tests_properties(windows_installer_texts PROPERTIES TIMEOUT 120 LABELS windows)

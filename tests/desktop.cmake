# Desktop integration: screen reader, dense screens, installed files, the
# Debian package, and the real game under a real X server.
rivanelle_test(tst_accessibility tst_accessibility.cpp)

rivanelle_test(tst_desktop tst_desktop.cpp)

foreach(scale 1.25 1.5 2)
    string(REPLACE "." "" name ${scale})
    add_test(NAME tst_desktop_scale${name} COMMAND tst_desktop)
    set_tests_properties(tst_desktop_scale${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};${offscreen_fonts}"
                         LABELS ${unit_label})
endforeach()

# A Windows build has its own real-window suites, played under Wine.
if(WIN32)
    if(RIVANELLE_DISPLAY_TESTS)
        include(${PROJECT_SOURCE_DIR}/win64/tests.cmake)
    endif()
    return()
endif()

# What the layer reads from X11 beside Qt.
rivanelle_test(tst_x11 tst_x11.cpp)

# The installed files and the Debian package; both install from the same
# build tree.
if(RIVANELLE_PACKAGE_TESTS)
    add_test(NAME desktop_install
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    set_tests_properties(desktop_install PROPERTIES RESOURCE_LOCK install_tree TIMEOUT 300 LABELS package)
    # A language added to po/LINGUAS, in a copy of the sources.
    add_test(NAME desktop_languages
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-languages.sh ${PROJECT_SOURCE_DIR})
    set_tests_properties(desktop_languages PROPERTIES TIMEOUT 300 LABELS package)
    add_test(NAME translations_current
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-translations.sh ${PROJECT_SOURCE_DIR})
    set_tests_properties(translations_current PROPERTIES TIMEOUT 300 LABELS package)
    # The package is made from the plain build, never from a sanitized one.
    if(NOT RIVANELLE_SANITIZE)
        add_test(NAME desktop_package
                 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-package.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
        set_tests_properties(desktop_package PROPERTIES RESOURCE_LOCK install_tree TIMEOUT 300 LABELS package)
        # Builds the game twice more, in trees of its own.
        add_test(NAME desktop_package_reproducible
                 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-reproducible.sh ${PROJECT_SOURCE_DIR})
        set_tests_properties(desktop_package_reproducible PROPERTIES TIMEOUT 900 LABELS package)
    endif()
endif()

if(NOT RIVANELLE_DISPLAY_TESTS)
    return()
endif()

# Reads a window's first picture from outside, as the X server shows it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_DAMAGE REQUIRED IMPORTED_TARGET xcb xcb-damage)
add_executable(first-colour x11/first-colour.cpp)
target_link_libraries(first-colour PRIVATE PkgConfig::XCB_DAMAGE)
# The board's layout for the real-window suites, from the game's own.
add_executable(board-layout x11/board-layout.cpp)
target_include_directories(board-layout PRIVATE ${PROJECT_SOURCE_DIR}/src)

# The real game under the window managers of the three most used desktops;
# `make test-desktops` runs every suite under six, and the Wayland sessions.
# A suite's bound only ends one that has failed: on a busy machine each
# takes several times as long.
foreach(wm openbox kwin_x11 mutter)
    foreach(suite board forms placement scales)
        add_test(NAME x11_${suite}_${wm}
                 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/${suite}.sh $<TARGET_FILE:rivanelle>)
        set_tests_properties(x11_${suite}_${wm} PROPERTIES TIMEOUT 900
                             ENVIRONMENT "DESKTOP_WM=${wm};FIRST_COLOUR=$<TARGET_FILE:first-colour>" LABELS x11)
    endforeach()
endforeach()
# Keys and the command line do not depend on the window manager.
foreach(suite keyboard command_line)
    add_test(NAME x11_${suite}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/${suite}.sh $<TARGET_FILE:rivanelle>)
    set_tests_properties(x11_${suite} PROPERTIES TIMEOUT 900 LABELS x11)
endforeach()
# The game in English, once.
add_test(NAME x11_english COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/english.sh $<TARGET_FILE:rivanelle>)
set_tests_properties(x11_english PROPERTIES TIMEOUT 900 ENVIRONMENT "DESKTOP_WM=openbox" LABELS x11)
# Two monitors side by side on one screen.
add_test(NAME x11_monitors_openbox
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/placement.sh $<TARGET_FILE:rivanelle> 2)
set_tests_properties(x11_monitors_openbox PROPERTIES TIMEOUT 900 ENVIRONMENT "DESKTOP_WM=openbox;MONITORS=2" LABELS x11)
# Wayland sessions of KDE and GNOME, and weston, each with Xwayland.
foreach(session kwin_wayland mutter weston)
    add_test(NAME wayland_${session}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/wayland.sh $<TARGET_FILE:rivanelle>)
    set_tests_properties(wayland_${session} PROPERTIES TIMEOUT 900 ENVIRONMENT WAYLAND_SESSION=${session} LABELS wayland)
endforeach()
# KDE's again, set up as Plasma 5.27's display settings set up a screen at
# 200 %: the output scaled, X11 programs scaling themselves.
add_test(NAME wayland_kwin_wayland_scaled
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/wayland.sh $<TARGET_FILE:rivanelle>)
set_tests_properties(wayland_kwin_wayland_scaled PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
                     ENVIRONMENT "WAYLAND_SESSION=kwin_wayland;WAYLAND_SCALE=2" LABELS wayland)

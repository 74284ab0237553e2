# Start-up speed. At start the dynamic loader looks up every symbol that the
# program and its libraries import, some 12,000 with Qt, in one library after
# another, in the order the program lists its libraries, then theirs, breadth
# first. By default the game lists Qt Widgets, Qt Gui, xcb and Qt Core, so a
# C library symbol, for one, is looked for in seven libraries before it is
# found. Listing first the libraries that most lookups end in, as counted with
# LD_DEBUG=bindings on the game's start, saves the loader about a sixth of its
# work. Every symbol still binds to a copy of the same definition: the only
# symbols defined in more than one of these are C++ template statics, which
# Qt Core and Qt Widgets both carry. Each library named is one the system's Qt
# loads anyway, found through the Qt Widgets library's own dependencies.
set(RIVANELLE_LIBRARIES_BY_USE
    Qt6Core Qt6Gui stdc++ c icuuc dbus-1 X11 Qt6DBus systemd harfbuzz png16 xcb Qt6Widgets
    freetype zstd b2 md m lzma glib-2.0 xkbcommon double-conversion fontconfig)

function(rivanelle_list_libraries_by_use target)
    # The sanitizers' runtime must come first; a cross build cannot ask the
    # target's loader.
    if(RIVANELLE_SANITIZE OR CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()
    find_program(RIVANELLE_LDD ldd)
    get_target_property(widgets Qt6::Widgets LOCATION)
    if(NOT RIVANELLE_LDD OR NOT widgets)
        return()
    endif()
    execute_process(COMMAND ${RIVANELLE_LDD} ${widgets}
        OUTPUT_VARIABLE loaded RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        return()
    endif()
    # ldd lists what the library loads, not the library itself.
    get_filename_component(name "${widgets}" NAME)
    string(APPEND loaded "\n\t${name} => ${widgets} ")
    set(paths)
    foreach(name IN LISTS RIVANELLE_LIBRARIES_BY_USE)
        string(REGEX REPLACE "([+.])" "\\\\\\1" pattern "${name}")
        if(loaded MATCHES "[\t ]lib${pattern}\\.so\\.[0-9.]+ => ([^ \t\n]+)")
            list(APPEND paths "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    # Link options come before every object and library on the command line.
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${paths} "LINKER:--pop-state")
endfunction()

# Start-up speed. At start the dynamic loader looks up every symbol that the
# program and its libraries import, 12,000 to 30,000 with Qt, in one library
# after another, in the order the program lists its libraries, then theirs,
# breadth first. Linked as usual, the game lists Qt Widgets, Qt Gui, xcb and
# Qt Core, so a C library symbol, for one, is looked for in seven libraries
# before it is found, an ICU one in thirty. Listing first the libraries that
# most lookups end in saves the loader a sixth of its work.
#
# Which those are depends on the system's Qt: they are counted when the build
# is configured, by the loader itself relocating the Qt Widgets library and
# everything it loads. Only libraries that Qt loads anyway are named, so the
# game needs nothing more. A symbol still binds to the same definition; only
# the C++ template statics that several Qt libraries each carry a copy of now
# all bind to the copy in the library listed first.
function(rivanelle_list_libraries_by_use target)
    # The sanitizers' runtime must come first; a cross build cannot ask the
    # target's loader.
    if(RIVANELLE_SANITIZE OR CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()
    # Counted once a configure run, never kept: an upgraded system may have
    # replaced the libraries.
    get_property(counted GLOBAL PROPERTY RIVANELLE_LIBRARIES_BY_USE SET)
    if(NOT counted)
        set(order)
        find_program(RIVANELLE_LDD ldd)
        get_target_property(widgets Qt6::Widgets LOCATION)
        if(RIVANELLE_LDD AND widgets)
            # One count and path a line, most used first.
            execute_process(
                COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/count-lookups.sh ${RIVANELLE_LDD} ${widgets}
                OUTPUT_VARIABLE counts RESULT_VARIABLE failed ERROR_QUIET)
            if(NOT failed)
                string(REGEX MATCHALL "[0-9]+ /[^\n]+" lines "${counts}")
                set(total 0)
                foreach(line IN LISTS lines)
                    string(REGEX MATCH "^[0-9]+" count "${line}")
                    math(EXPR total "${total} + ${count}")
                endforeach()
                # Those that one lookup in two hundred or more ends in; the
                # loader itself is never named.
                foreach(line IN LISTS lines)
                    string(REGEX MATCH "^([0-9]+) (.+)$" _ "${line}")
                    set(count ${CMAKE_MATCH_1})
                    set(path ${CMAKE_MATCH_2})
                    math(EXPR share "${count} * 200")
                    if(share GREATER_EQUAL total AND EXISTS "${path}" AND NOT path MATCHES "/ld-linux")
                        list(APPEND order "${path}")
                    endif()
                endforeach()
            endif()
        endif()
        # The game's own lookups end mostly in Qt Widgets.
        if(order AND NOT widgets IN_LIST order)
            list(APPEND order "${widgets}")
        endif()
        set_property(GLOBAL PROPERTY RIVANELLE_LIBRARIES_BY_USE "${order}")
    endif()
    get_property(order GLOBAL PROPERTY RIVANELLE_LIBRARIES_BY_USE)
    if(order)
        # Link options come before every object and library on the command line.
        target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${order} "LINKER:--pop-state")
    endif()
endfunction()

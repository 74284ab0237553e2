# Read by cpack when it makes the package. Every time stamp in the .deb (its
# members, the files inside, the gzip headers) is SOURCE_DATE_EPOCH; unless the
# caller chose one, that is the time of the commit the package is built from.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CPACK_RIVANELLE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT epoch)
        message(WARNING "no git history in ${CPACK_RIVANELLE_SOURCE_DIR}: the package takes today's time stamps; set SOURCE_DATE_EPOCH to make it reproducible")
    else()
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
endif()

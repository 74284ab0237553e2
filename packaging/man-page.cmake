# Translates the manual page into one language, fills in the version and
# compresses it; writes nothing when po4a finds the page too little translated.
#   cmake -DPO4A_TRANSLATE=... -DMSGGREP=... -DMASTER=rivanelle.6.in -DPO=po/CODE.po
#         -DPAGE=CODE/rivanelle.6 -DPROJECT_VERSION=... -P man-page.cmake
file(REMOVE ${PAGE}.in ${PAGE}.gz)
get_filename_component(folder ${PAGE} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# The page's own texts alone: po4a 0.73 cannot read the game's, which have
# contexts.
get_filename_component(master_name ${MASTER} NAME)
execute_process(COMMAND ${MSGGREP} --location=*/${master_name} -o ${PAGE}.po ${PO}
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${PAGE}.po)
    message(NOTICE "Manual page left out: ${PO} translates none of it")
    return()
endif()
set(PO ${PAGE}.po)
# po4a's threshold: below it, a page read mostly in French is worse than none.
execute_process(COMMAND ${PO4A_TRANSLATE} -f man -M UTF-8 -L UTF-8 -k 80
                        -m ${MASTER} -p ${PO} -l ${PAGE}.in
                OUTPUT_VARIABLE said ERROR_VARIABLE said
                COMMAND_ERROR_IS_FATAL ANY)
# It tells it is deprecated at every run: only the rest is news.
string(REGEX REPLACE "[^\n]*is deprecated[^\n]*\n?" "" said "${said}")
if(NOT EXISTS ${PAGE}.in)
    message(NOTICE "Manual page left out: ${said}")
    return()
endif()
if(said)
    message(NOTICE "${said}")
endif()
configure_file(${PAGE}.in ${PAGE} @ONLY)
execute_process(COMMAND gzip -n -9 -f ${PAGE} COMMAND_ERROR_IS_FATAL ANY)

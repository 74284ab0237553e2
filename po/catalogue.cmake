# The translations compiled into a target: rivanelle_add_catalogue(TARGET
# TOOL DEPENDS) runs make-catalogue (TOOL, built from DEPENDS) over French and
# each language of po/LINGUAS, and adds the table it writes to TARGET.
# Included by the game's build and by the web page's.

set(RIVANELLE_PO_DIR ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RIVANELLE_PO_DIR}/LINGUAS)
file(STRINGS ${RIVANELLE_PO_DIR}/LINGUAS lines)
set(RIVANELLE_LANGUAGES)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" codes "${line}")
    list(APPEND RIVANELLE_LANGUAGES ${codes})
endforeach()

function(rivanelle_add_catalogue target tool depends)
    set(po_files ${RIVANELLE_PO_DIR}/fr.po)
    foreach(code IN LISTS RIVANELLE_LANGUAGES)
        list(APPEND po_files ${RIVANELLE_PO_DIR}/${code}.po)
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/Catalogue.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND ${tool} ${out} ${po_files}
        DEPENDS ${depends} ${po_files}
        COMMENT "Compiling the translations"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

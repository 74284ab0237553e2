# Read by cpack once for each generator it runs.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-setup)
endif()
# The zip's time stamps are the last commit's, as the Debian package's are
# (makensis has no such setting: the installer differs from run to run).
include(${CPACK_RIVANELLE_SOURCE_DIR}/packaging/CPackOptions.cmake)

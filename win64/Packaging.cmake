# The Windows game and its packages: rivanelle.exe's resources (icon, version
# information, manifest), what the installer and the zip hold, and CPack's
# settings for both. Included from the top CMakeLists on Windows, once the
# target rivanelle exists.
#
#   cpack -G NSIS  ->  rivanelle-<version>-win64-setup.exe
#   cpack -G ZIP   ->  rivanelle-<version>-win64.zip
#
# The installer speaks English on an English Windows and French on any other:
# its own texts are in win64/installer-texts.txt, translated in po/, and
# CPack takes its script from win64/nsis/NSIS.template.in, which loads only
# those languages.
#
# win64/test-installer.sh tries the installer under Wine; win64/make-icon.sh
# makes rivanelle.ico again from the rendered icons, make-installer-art.sh the
# installer's pictures.
#
# RIVANELLE_WIN64_QT_SOURCE_VERSION: the version of Debian's qt6-base source
# package the static Qt was built from, named in README.txt; by default the
# installed qt6-base-dev's, which is what win64/build-qt.sh builds.
if(NOT TARGET rivanelle)
    message(FATAL_ERROR "win64/Packaging.cmake needs the target rivanelle: include it after the game's add_executable")
endif()
set(win64 ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(top ${win64} DIRECTORY)
set(win64_out ${CMAKE_CURRENT_BINARY_DIR}/win64)

# Resources. The .rc names the icon and the manifest, which windres reads
# without CMake seeing them.
set(RIVANELLE_WIN64_ICON ${win64}/rivanelle.ico)
set(RIVANELLE_WIN64_MANIFEST ${win64}/rivanelle.exe.manifest)
configure_file(${win64}/rivanelle.rc.in ${win64_out}/rivanelle.rc @ONLY)
set_source_files_properties(${win64_out}/rivanelle.rc PROPERTIES
    OBJECT_DEPENDS "${RIVANELLE_WIN64_ICON};${RIVANELLE_WIN64_MANIFEST}")
target_sources(rivanelle PRIVATE ${win64_out}/rivanelle.rc)

# Qt is in the exe under the LGPL: README.txt says which Qt, where its source
# is, and how to make the exe again around another one.
if(NOT Qt6_VERSION)
    message(FATAL_ERROR "win64/Packaging.cmake names the Qt in the exe: find_package(Qt6) first")
endif()
if(NOT RIVANELLE_WIN64_QT_SOURCE_VERSION)
    execute_process(COMMAND dpkg-query -W --showformat=\${source:Version} qt6-base-dev
                    OUTPUT_VARIABLE RIVANELLE_WIN64_QT_SOURCE_VERSION
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT RIVANELLE_WIN64_QT_SOURCE_VERSION)
        message(FATAL_ERROR "no qt6-base-dev installed: set RIVANELLE_WIN64_QT_SOURCE_VERSION to the version of Debian's qt6-base source package the static Qt was built from")
    endif()
endif()
configure_file(${win64}/README.txt.in ${win64_out}/README.txt @ONLY)

# Everything in one folder: the exe, what to read, and the licences of all
# that the exe holds (its own code and drawings, Qt, the MinGW-w64 runtime).
# The exe itself is installed with the game's target (src/), at the top.
install(FILES ${win64_out}/README.txt DESTINATION .)
install(FILES ${top}/LICENSE DESTINATION licences RENAME rivanelle-MIT.txt)
install(FILES ${top}/pictures/LICENSE-pictures.md DESTINATION licences RENAME dessins-CC-BY-4.0.txt)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licences RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licences RENAME GPL-3.txt)
# Debian's account of every licence in the qt6-base source, the libraries Qt
# bundles and links in (FreeType, libjpeg, libpng, PCRE2, HarfBuzz...) included.
install(FILES /usr/share/doc/qt6-base-dev/copyright DESTINATION licences RENAME qt6-base-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences RENAME mingw-w64.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME rivanelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "l'équipe Rivanelle")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jeu du loup, de la chèvre et du chou")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/rivanelle/rivanelle)
# The installer's name takes "-setup" in CPackOptions.cmake.
set(CPACK_PACKAGE_FILE_NAME rivanelle-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
# The NSIS code below reaches makensis as written, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PROJECT_CONFIG_FILE ${win64}/CPackOptions.cmake)
set(CPACK_RIVANELLE_SOURCE_DIR ${top})

# The installer's languages and texts, made from po/ at each build: a new
# po/CODE.po and its line in po/LINGUAS are all a language needs.
# By the tool that compiles them into the game, from the build machine's build.
include(${top}/po/catalogue.cmake)
set(installer_texts ${win64_out}/installer-texts.nsh)
set(po_files ${top}/po/fr.po)
foreach(code IN LISTS RIVANELLE_LANGUAGES)
    list(APPEND po_files ${top}/po/${code}.po)
endforeach()
add_custom_command(OUTPUT ${installer_texts}
    COMMAND ${MAKE_CATALOGUE} --nsis ${win64}/installer-texts.txt ${installer_texts} ${po_files}
    DEPENDS ${MAKE_CATALOGUE} ${win64}/installer-texts.txt ${po_files}
    COMMENT "The installer's texts from po/"
    VERBATIM)
add_custom_target(installer-texts ALL DEPENDS ${installer_texts})
set(CPACK_RIVANELLE_INSTALLER_TEXTS ${installer_texts})
list(APPEND CMAKE_MODULE_PATH ${win64}/nsis)

# The installer. A 64-bit one, as the game is: it writes the registry's and
# Program Files' 64-bit views, where Windows looks for a 64-bit program, and
# is itself Unicode, so the publisher's accent survives. CPack splits
# makensis's arguments at spaces, so "-XTarget amd64-unicode" cannot be one;
# CPACK_NSIS_DEFINES comes early enough in the script, and CPack only
# overwrites it for packages made of components.
# The setup program carries version information of its own, as Windows shows
# in its Properties, in each language (the template inserts VersionInformation
# once the languages are loaded), and the game's name where the pages name
# the tool; FileFunc measures the installed folder for the program list.
# (CPack's own branding setting always asks for a trim that makensis allows
# on Windows only.)
string(CONFIGURE [[
  Target amd64-unicode
  !include FileFunc.nsh
  !define MUI_HEADERIMAGE_RIGHT
  BrandingText "Rivanelle @PROJECT_VERSION@"
  VIProductVersion "@PROJECT_VERSION@.0"
  VIFileVersion "@PROJECT_VERSION@.0"
  !macro VersionInformation LANG CODE
    VIAddVersionKey /LANG=${LANG} "ProductName" "Rivanelle"
    VIAddVersionKey /LANG=${LANG} "ProductVersion" "@PROJECT_VERSION@"
    VIAddVersionKey /LANG=${LANG} "FileVersion" "@PROJECT_VERSION@"
    VIAddVersionKey /LANG=${LANG} "FileDescription" "${TEXT_${CODE}_setup_description}"
    VIAddVersionKey /LANG=${LANG} "CompanyName" "@CPACK_PACKAGE_VENDOR@"
    VIAddVersionKey /LANG=${LANG} "LegalCopyright" "${TEXT_${CODE}_copyright}"
    VIAddVersionKey /LANG=${LANG} "OriginalFilename" "rivanelle-@PROJECT_VERSION@-win64-setup.exe"
  !macroend
]] CPACK_NSIS_DEFINES @ONLY)
# No version in the folder or the registry key: a new version replaces the
# old one, which it first uninstalls.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Rivanelle)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Rivanelle)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_PACKAGE_NAME Rivanelle)
set(CPACK_NSIS_DISPLAY_NAME Rivanelle)
set(CPACK_NSIS_MUI_ICON ${RIVANELLE_WIN64_ICON})
set(CPACK_NSIS_MUI_UNIICON ${RIVANELLE_WIN64_ICON})
# The game's own pictures and name on every page (win64/make-installer-art.sh
# makes them from the drawings), and on the last one « Lancer Rivanelle ».
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${win64}/installer-welcome.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${win64}/installer-welcome.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${win64}/installer-header.bmp)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN rivanelle.exe)
set(CPACK_NSIS_INSTALLED_ICON_NAME rivanelle.exe)
set(CPACK_NSIS_URL_INFO_ABOUT https://github.com/rivanelle/rivanelle)
set(CPACK_NSIS_HELP_LINK https://github.com/rivanelle/rivanelle/issues)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# MIT, CC BY and the LGPL ask for no consent: the texts are installed.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
# The shortcut made by hand, not from CPACK_PACKAGE_EXECUTABLES, which wants
# the exe in a subfolder. Its working folder is the game's ($OUTDIR).
set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Rivanelle.lnk" "$INSTDIR\rivanelle.exe" "" "$INSTDIR\rivanelle.exe" 0 SW_SHOWNORMAL "" "$(description)"
]])
# What Windows' list of programs shows beside the stock entry: the size, the
# folder, what the game is, and the silent removal that deployment tools run.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rivanelle" "EstimatedSize" "$0"
  WriteRegStr SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rivanelle" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rivanelle" "Comments" "$(description)"
  WriteRegStr SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rivanelle" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
]])
# Run after the uninstaller has deleted the key under the publisher's, which
# the stock script leaves behind empty.
string(CONFIGURE [[
  Delete "$SMPROGRAMS\$MUI_TEMP\Rivanelle.lnk"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
]] CPACK_NSIS_DELETE_ICONS_EXTRA @ONLY)

include(CPack)

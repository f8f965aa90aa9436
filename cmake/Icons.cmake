# The icons come from the game-icons set (CC BY 3.0, credited in CREDITS.md), which is not ours to commit. CMake
# fetches it once with npm at a fixed version into OSTRAS_DOWNLOADS, and refuses a package whose SHA-256 differs from
# the one below. The `icons` target writes each icon named in content/icons.txt as share/icons/NAME.svg.
set(OSTRAS_ICON_PACKAGE "@iconify-json/game-icons@1.2.4")
set(OSTRAS_ICON_TARBALL "iconify-json-game-icons-1.2.4.tgz")
set(OSTRAS_ICON_SHA256 "f5758efb34d91c4f50b941f355f16ee73938625e5996fabc25171288404460a4")
set(OSTRAS_DOWNLOADS "${PROJECT_SOURCE_DIR}/build/downloads" CACHE PATH "Where the build keeps the packages it fetched")

find_program(NODE node)
find_program(NPM npm)
if(NOT NODE OR NOT NPM)
    message(FATAL_ERROR "The icons need Node.js and npm. Run scripts/setup, which installs them.")
endif()

function(ostras_fetch_icon_package tarball)
    if(EXISTS ${tarball})
        file(SHA256 ${tarball} digest)
        if(digest STREQUAL OSTRAS_ICON_SHA256)
            return()
        endif()
        message(STATUS "The kept ${OSTRAS_ICON_TARBALL} is not the one expected: fetching it again")
        file(REMOVE ${tarball})
    endif()

    message(STATUS "Fetching ${OSTRAS_ICON_PACKAGE}")
    # Each build folder packs into a folder of its own, so that two configuring at once don't meet half a file.
    string(SHA1 folderKey ${CMAKE_BINARY_DIR})
    set(scratch ${OSTRAS_DOWNLOADS}/.packing-${folderKey})
    file(REMOVE_RECURSE ${scratch})
    file(MAKE_DIRECTORY ${scratch})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env NPM_CONFIG_UPDATE_NOTIFIER=false NPM_CONFIG_FUND=false
            ${NPM} pack ${OSTRAS_ICON_PACKAGE} --ignore-scripts --silent --pack-destination ${scratch}
        WORKING_DIRECTORY ${scratch}
        RESULT_VARIABLE failed
        OUTPUT_QUIET
        ERROR_VARIABLE errors)
    set(packed ${scratch}/${OSTRAS_ICON_TARBALL})
    if(failed OR NOT EXISTS ${packed})
        file(REMOVE_RECURSE ${scratch})
        message(FATAL_ERROR "npm pack ${OSTRAS_ICON_PACKAGE} failed, so the game has no icons:\n${errors}")
    endif()
    file(SHA256 ${packed} digest)
    if(NOT digest STREQUAL OSTRAS_ICON_SHA256)
        file(REMOVE_RECURSE ${scratch})
        message(FATAL_ERROR
            "Refusing ${OSTRAS_ICON_PACKAGE}: its SHA-256 is ${digest}, not ${OSTRAS_ICON_SHA256}. "
            "The package served is not the one this game was made with.")
    endif()
    file(RENAME ${packed} ${tarball})
    file(REMOVE_RECURSE ${scratch})
endfunction()

file(MAKE_DIRECTORY ${OSTRAS_DOWNLOADS})
ostras_fetch_icon_package(${OSTRAS_DOWNLOADS}/${OSTRAS_ICON_TARBALL})

# Only the icon data is unpacked, once for each package digest.
set(OSTRAS_ICON_SET ${CMAKE_BINARY_DIR}/icon-set)
set(unpackedStamp ${OSTRAS_ICON_SET}/unpacked-sha256)
if(EXISTS ${unpackedStamp})
    file(READ ${unpackedStamp} unpacked)
endif()
if(NOT unpacked STREQUAL OSTRAS_ICON_SHA256)
    file(REMOVE_RECURSE ${OSTRAS_ICON_SET})
    file(ARCHIVE_EXTRACT INPUT ${OSTRAS_DOWNLOADS}/${OSTRAS_ICON_TARBALL} DESTINATION ${OSTRAS_ICON_SET}
        PATTERNS package/icons.json package/info.json package/package.json)
    file(WRITE ${unpackedStamp} ${OSTRAS_ICON_SHA256})
endif()

set(iconFolder ${CMAKE_BINARY_DIR}/share/icons)
add_custom_command(
    OUTPUT ${iconFolder}/.extracted
    COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/cmake/ExtractIcons.mjs ${OSTRAS_ICON_SET}/package/icons.json
        ${PROJECT_SOURCE_DIR}/content/icons.txt ${iconFolder}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ExtractIcons.mjs ${PROJECT_SOURCE_DIR}/content/icons.txt ${unpackedStamp}
    COMMENT "Writing the icons of content/icons.txt"
    VERBATIM)
add_custom_target(icons ALL DEPENDS ${iconFolder}/.extracted)

# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The web page as a target of this build: scripts/make-page compiles the core
# with emscripten in web/work and writes web/quintora.html and web/site/. It
# runs only when something it is made from has changed. Without the tools it
# needs, the page is left out, and the browser test says why.
set(QUINTORA_PAGE ${CMAKE_BINARY_DIR}/web/quintora.html)
set(QUINTORA_PAGE_MISSING "")
foreach(tool emcmake pyftsubset rsvg-convert)
    string(MAKE_C_IDENTIFIER "QUINTORA_TOOL_${tool}" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
        list(APPEND QUINTORA_PAGE_MISSING ${tool})
    endif()
endforeach()

if(QUINTORA_PAGE_MISSING)
    list(JOIN QUINTORA_PAGE_MISSING ", " missing)
    set(QUINTORA_PAGE_MISSING "the web page is not built: ${missing} not found (scripts/deps.sh installs what is missing)")
    message(STATUS "Quintora: ${QUINTORA_PAGE_MISSING}")
    return()
endif()

file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
    LIST_DIRECTORIES false
    ${PROJECT_SOURCE_DIR}/figure/*
    ${PROJECT_SOURCE_DIR}/canvas/*
    ${PROJECT_SOURCE_DIR}/window/*
    ${PROJECT_SOURCE_DIR}/tools/*
    ${PROJECT_SOURCE_DIR}/presentation/*
    ${PROJECT_SOURCE_DIR}/web/*)
set(page_stamp ${CMAKE_BINARY_DIR}/web/page.stamp)
add_custom_command(OUTPUT ${page_stamp}
    BYPRODUCTS ${QUINTORA_PAGE} ${CMAKE_BINARY_DIR}/web/site/index.html ${CMAKE_BINARY_DIR}/web/site/sw.js
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-page ${CMAKE_BINARY_DIR}/web
    COMMAND ${CMAKE_COMMAND} -E touch ${page_stamp}
    DEPENDS ${page_sources}
        ${PROJECT_SOURCE_DIR}/CMakeLists.txt
        ${PROJECT_SOURCE_DIR}/scripts/make-page
        ${PROJECT_SOURCE_DIR}/scripts/form-table
        ${PROJECT_SOURCE_DIR}/scripts/page-chars
        ${PROJECT_SOURCE_DIR}/scripts/assemble-page
        ${PROJECT_SOURCE_DIR}/scripts/assemble-site
        ${PROJECT_SOURCE_DIR}/packaging/quintora.svg
    COMMENT "Web page: web/quintora.html and web/site/"
    VERBATIM)
add_custom_target(page ALL DEPENDS ${page_stamp})

# Checks that the widget-free library stays widget-free. Used at configure time (included from
# src/CMakeLists.txt) and by the test widget_free_folders (run as a script, see the end).
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# The names of the QtWidgets headers (QWidget, QDialog, qwidget.h, ...).
function(_korvell_widget_headers widgets_include_dirs out_var)
    set(names)
    foreach(dir IN LISTS widgets_include_dirs)
        if(dir MATCHES "QtWidgets$")
            file(GLOB headers RELATIVE ${dir} ${dir}/*)
            list(APPEND names ${headers})
        endif()
    endforeach()
    set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# Fails when one of `sources` includes a QtWidgets header or a header of a widget folder.
function(korvell_check_widget_free sources widgets_include_dirs)
    _korvell_widget_headers("${widgets_include_dirs}" widget_headers)
    if(NOT widget_headers)
        message(FATAL_ERROR "QtWidgets headers not found in: ${widgets_include_dirs}")
    endif()
    set(gui_folders "gui|ui_kit|pages|wrappers|components|listeners|update|app|pdf_pages")
    set(offenders)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
            string(REGEX REPLACE "^QtWidgets/" "" header "${included}")
            if(included STREQUAL "QtWidgets" OR header IN_LIST widget_headers
               OR included MATCHES "^(${gui_folders})/")
                list(APPEND offenders "${source}: ${included}")
            endif()
        endforeach()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " listed)
        message(FATAL_ERROR "A widget-free folder includes a widget header:\n  ${listed}\n"
                            "Move the file under src/gui (or beside the screen that uses it).")
    endif()
endfunction()

# Fails when one of `sources` (the widget folders' files) includes the back-office client or its
# HTTP transport: a screen draws what a widget-free flow holds, and only the flow talks to the
# server.
function(korvell_check_widgets_call_no_server sources)
    set(offenders)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"api/(api_service|http_transport)\\.h\"")
        foreach(line IN LISTS includes)
            list(APPEND offenders "${source}: ${line}")
        endforeach()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " listed)
        message(FATAL_ERROR "A widget folder talks to the server itself:\n  ${listed}\n"
                            "Give the request to a widget-free flow (src/controllers or src/services) "
                            "and draw its state.")
    endif()
endfunction()

# Fails when `target` links QtWidgets.
function(korvell_check_links_no_widgets target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(library MATCHES "Widgets")
            message(FATAL_ERROR "${target} links ${library}; it must stay widget-free")
        endif()
    endforeach()
endfunction()

# Script mode: cmake -DSOURCE_DIR=... -DWIDGETS_INCLUDE_DIRS=... [-DCORE_LIBRARY=... -DNM=...] -P
# Checks the folders as they are now (the widget-free ones include no widget, the widget ones
# call no server), then the built library's undefined symbols, when given: none may belong to a
# QtWidgets class.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    set(sources)
    foreach(dir core models api controllers services)
        file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    korvell_check_widget_free("${sources}" "${WIDGETS_INCLUDE_DIRS}")
    set(widget_sources)
    foreach(dir gui ui_kit pages wrappers components listeners update app pdf_pages printing)
        file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
        list(APPEND widget_sources ${found})
    endforeach()
    korvell_check_widgets_call_no_server("${widget_sources}")
    if(NOT CORE_LIBRARY)
        message(STATUS "The widget-free folders hold no widget, the widget folders call no server")
        return()
    endif()

    _korvell_widget_headers("${WIDGETS_INCLUDE_DIRS}" widget_headers)
    execute_process(COMMAND ${NM} -C --undefined-only ${CORE_LIBRARY}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${CORE_LIBRARY}")
    endif()
    string(REGEX MATCHALL "Q[A-Za-z]+::" classes "${symbols}")
    list(REMOVE_DUPLICATES classes)
    foreach(class IN LISTS classes)
        string(REPLACE "::" "" class "${class}")
        if(class IN_LIST widget_headers)
            message(FATAL_ERROR "${CORE_LIBRARY} uses the widget class ${class}")
        endif()
    endforeach()
    message(STATUS "The widget-free library and folders hold no widget")
endif()

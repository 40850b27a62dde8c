# Run as a script by the test libraries_loaded_on_demand: fails when the program's executable
# names, among the libraries loaded when it starts, one that the program loads only when it
# needs it: libcurl (the invoice e-mail), Qt PDF (the invoice viewer) or Qt Print Support
# (printing).
#   cmake -DPROGRAM=<executable> -DOBJDUMP=<objdump> -P libraries_loaded_on_demand.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
if(NOT needed)
    message(FATAL_ERROR "No library found in the headers of ${PROGRAM}")
endif()
set(offenders)
foreach(entry IN LISTS needed)
    if(entry MATCHES "libcurl|libQt6Pdf|libQt6PrintSupport")
        string(REGEX REPLACE "NEEDED +" "" library "${entry}")
        list(APPEND offenders ${library})
    endif()
endforeach()
if(offenders)
    message(FATAL_ERROR "${PROGRAM} loads at start-up what it should load on demand: ${offenders}")
endif()

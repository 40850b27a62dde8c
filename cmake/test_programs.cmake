# The test files are compiled KORVELL_TESTS_PER_PROGRAM at a time into one program each, as one
# translation unit (most of a test file's compile time went to the Qt, JSON and program headers
# and the templates they instantiate, the same in every file); ctest still runs each file on its
# own, under its name, on the offscreen platform (tests/support/test_main.h).
set(KORVELL_TESTS_PER_PROGRAM 10 CACHE STRING "Test files compiled together into one test program")

# The tests' own code is compiled without optimisation and with line tables only (unless in
# Release, which the benchmarks use): a third of a test file's compile time went to optimising
# and describing code that runs once, while what the tests measure is the program's, compiled
# as the program is.
function(korvell_test_code target)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Release>>:-O0 -g1>)
endfunction()

# korvell_test_programs(<prefix> LIBRARIES <libraries...> SOURCES <tst_*.cpp...>): the programs
# <prefix>_1, <prefix>_2... and one test per source file.
function(korvell_test_programs prefix)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;SOURCES")
    list(LENGTH arg_SOURCES test_count)
    set(program_number 1)
    foreach(first RANGE 0 ${test_count} ${KORVELL_TESTS_PER_PROGRAM})
        if(first LESS test_count)
            list(SUBLIST arg_SOURCES ${first} ${KORVELL_TESTS_PER_PROGRAM} program_tests)
            korvell_test_program(${prefix}_${program_number} "${arg_LIBRARIES}" ${program_tests})
            math(EXPR program_number "${program_number} + 1")
        endif()
    endforeach()
endfunction()

function(korvell_test_program program libraries)
    add_executable(${program} ${CMAKE_SOURCE_DIR}/tests/test_main.cpp ${ARGN})
    target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${program} PRIVATE ${libraries})
    korvell_test_code(${program})
    if(KORVELL_UNITY_BUILD)
        set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
        # A test class whose member's type is private to its file is fine in a file of its
        # own; GCC warns about it once the file is included into the program's batch.
        target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(test_source IN LISTS ARGN)
        get_filename_component(test_name ${test_source} NAME_WE)
        add_test(NAME ${test_name} COMMAND ${program} ${test_name})
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
            TIMEOUT 300)
    endforeach()
endfunction()

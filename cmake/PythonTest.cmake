# The Python end-to-end tests' one way into CTest.
#
# add_python_test(NAME script [LABELS label...] [TIMEOUT seconds] [PATHS folder...]
#                 [PROGRAMS program...] [FILES path...] [ARGS arg...] [ENVIRONMENT var=value...])
# Registers `python3 script ARGS` as test NAME, run in this folder's build folder, with what
# every such test reads: DOS_BIN_DIR (the built DOS programs), QR_SOURCE_DIR, QR_FIXTURES_DIR
# (the players' files) and a PYTHONPATH of the PATHS folders, then tests/pylib (the harness and
# the helpers that several test folders share); ENVIRONMENT adds more.  Every PROGRAMS program
# (a DOS program target, e.g. GAME) must exist as build/dos/<name>.COM and every FILES path, or
# CTest reports the test as not run.  Exit status 77 is CTest's "skipped": a script that had to
# leave tests out for want of files outside the repository.  TIMEOUT: 180 s unless given.
function(add_python_test name script)
    cmake_parse_arguments(T "" "TIMEOUT" "LABELS;PATHS;PROGRAMS;FILES;ARGS;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 180)
    endif()
    python_test_path(pythonpath ${T_PATHS})
    set(required ${T_FILES})
    foreach(program ${T_PROGRAMS})
        list(APPEND required ${DOS_OUTPUT_DIR}/${program}.COM)
    endforeach()
    get_filename_component(path ${script} ABSOLUTE)
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${path} ${T_ARGS}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(environment DOS_BIN_DIR=${DOS_OUTPUT_DIR} QR_SOURCE_DIR=${CMAKE_SOURCE_DIR}
                    QR_FIXTURES_DIR=${QR_FIXTURES_DIR} PYTHONPATH=${pythonpath} ${T_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        SKIP_RETURN_CODE 77
        ENVIRONMENT "${environment}")
    if(required)
        set_tests_properties(${name} PROPERTIES REQUIRED_FILES "${required}")
    endif()
endfunction()

# python_test_cases(VAR script [PATHS folder...])
# The cases that `script --list` prints, one a line, into VAR: for a test per case, so that
# they run in parallel.  The script runs with add_python_test's PYTHONPATH; the configuration
# fails when it cannot list its cases, and runs again when the script changes.
function(python_test_cases var script)
    cmake_parse_arguments(T "" "" "PATHS" ${ARGN})
    python_test_path(pythonpath ${T_PATHS})
    get_filename_component(path ${script} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PYTHONPATH=${pythonpath}"
                            ${Python3_EXECUTABLE} ${path} --list
                    OUTPUT_VARIABLE cases RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script} --list failed (${status})")
    endif()
    string(REPLACE "\n" ";" cases "${cases}")
    set(${var} ${cases} PARENT_SCOPE)
endfunction()

# The PYTHONPATH of the folders given, then tests/pylib, into VAR.
function(python_test_path var)
    set(paths ${ARGN} ${CMAKE_SOURCE_DIR}/tests/pylib)
    string(REPLACE ";" ":" joined "${paths}")
    set(${var} ${joined} PARENT_SCOPE)
endfunction()

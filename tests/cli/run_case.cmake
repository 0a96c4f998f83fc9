# Runs one scripted ketu-cli session (CASE, a .steps file) and compares its
# standard output with CASE's .out file and its exit status with the
# "#! exit: N" line of the steps file (0 when absent). Extra command-line
# options come from a "#! args: ..." line. To accept new output on purpose,
# run the same command and overwrite the .out file, after checking it.
# "@DATA@" below must stay a literal: the old rules would expand it as a variable.
cmake_policy(SET CMP0053 NEW)
get_filename_component(dir ${CASE} DIRECTORY)
get_filename_component(name ${CASE} NAME_WE)
file(STRINGS ${CASE} header REGEX "^#! ")
set(expected_exit 0)
set(extra_args)
foreach(line ${header})
  if(line MATCHES "^#! exit: *([0-9]+)")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#! args: *(.*)$")
    separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
endforeach()
# Each case runs in a scratch folder of its own; "@DATA@" in a steps file
# stands for the folder of the test data files.
set(work ${WORK}/${name})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(READ ${CASE} steps)
string(REPLACE "@DATA@" "${DATA}" steps "${steps}")
file(WRITE ${work}/${name}.steps "${steps}")
execute_process(COMMAND ${CLI} --seed 1 ${extra_args} --script ${work}/${name}.steps
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL expected_exit)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_exit}\nstderr:\n${err}")
endif()
if(EXISTS ${dir}/${name}.out)
  file(READ ${dir}/${name}.out expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs from ${name}.out\n--- got:\n${out}\n--- stderr:\n${err}")
  endif()
endif()
if(EXISTS ${dir}/${name}.err)
  file(READ ${dir}/${name}.err expected_err)
  if(NOT err STREQUAL expected_err)
    message(FATAL_ERROR "standard error differs from ${name}.err\n--- got:\n${err}")
  endif()
endif()

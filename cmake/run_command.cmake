# Runs a program once and checks its exit status, standard output and standard error.
#   cmake -DPROGRAM=... [-DARGS=a,b] [-DUNSET=VAR,VAR] [-DSET=VAR=value,...] -DSTATUS=n
#         [-DSTDOUT=regex] [-DSTDERR=regex] -P run_command.cmake
# An empty or missing regex means the stream must be empty.
foreach(list IN ITEMS ARGS UNSET SET)
  string(REPLACE "," ";" ${list} "${${list}}")
endforeach()
set(env_args)
foreach(variable IN LISTS UNSET)
  list(APPEND env_args --unset=${variable})
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env_args} ${SET} "${PROGRAM}" ${ARGS}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 60)
set(report "exit status ${status}\nstdout:\n${output}\nstderr:\n${errors}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}; ${report}")
endif()
function(check_stream name text regex)
  if(regex STREQUAL "")
    if(NOT text STREQUAL "")
      message(FATAL_ERROR "expected nothing on ${name}; ${report}")
    endif()
  elseif(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${name} does not match '${regex}'; ${report}")
  endif()
endfunction()
check_stream("standard output" "${output}" "${STDOUT}")
check_stream("standard error" "${errors}" "${STDERR}")

# The soname of a shared library file: the name the dynamic loader finds it by at run time.
function(orvalde_read_soname library var)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0 OR NOT dump MATCHES "\n +SONAME +([^ \n]+)")
    message(FATAL_ERROR "Cannot read the soname of ${library}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

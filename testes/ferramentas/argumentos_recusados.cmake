# Runs PROGRAMA once per case of CASOS (cases separated by "|", arguments inside a case by spaces) and
# fails unless every run exits with status 2 and prints its usage ("uso:") on the standard error stream.
string(REPLACE "|" ";" casos "${CASOS}")
foreach(caso IN LISTS casos)
  separate_arguments(argumentos UNIX_COMMAND "${caso}")
  execute_process(COMMAND ${PROGRAMA} ${argumentos} RESULT_VARIABLE resultado ERROR_VARIABLE erro
                  OUTPUT_QUIET TIMEOUT 20)
  if(NOT resultado EQUAL 2)
    message(FATAL_ERROR "'${caso}': exit status ${resultado}, expected 2")
  endif()
  string(FIND "${erro}" "uso:" achado)
  if(achado EQUAL -1)
    message(FATAL_ERROR "'${caso}': no usage on the standard error stream:\n${erro}")
  endif()
endforeach()

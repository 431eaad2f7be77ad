# The program's help (`mossrover2 --help`) and its manual page, both made from principal/ajuda.txt so
# that they cannot drift apart:
#   gerado/principal/ajuda.h      the text as a C string, PRINCIPAL_AJUDA
#   instalacao/mossrover2.6.gz    the manual page, section 6, compressed as Debian wants (gzip -9n)
#
# The text's shape is what the page is made from: the first line is "name - summary", "Usage:" lines
# are the synopsis, the paragraph after them the description; a line "Heading:" opens a section;
# "  term  description" (two spaces before and after the term) is an entry, and lines indented further
# continue it. Everything else is running text.
set(MOSSROVER2_AJUDA ${CMAKE_SOURCE_DIR}/principal/ajuda.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MOSSROVER2_AJUDA})

find_program(MOSSROVER2_GZIP gzip REQUIRED)

# A line of the text as roff: backslashes escaped, option dashes as minus signs (plain hyphens stay
# hyphens), and a leading dot or quote kept from reading as a request.
function(ajuda_roff linha saida)
  string(REPLACE "\\" "\\e" linha "${linha}")
  # Twice: the second dash of "--" follows the first, which the first pass consumed.
  foreach(vez 1 2)
    string(REGEX REPLACE "(^|[ [(|-])-" "\\1\\\\-" linha "${linha}")
  endforeach()
  if(linha MATCHES "^[.']")
    set(linha "\\&${linha}")
  endif()
  set(${saida} "${linha}" PARENT_SCOPE)
endfunction()

function(ajuda_gerar versao)
  file(READ ${MOSSROVER2_AJUDA} texto)
  # List separators and brackets stand in for themselves while the text is a CMake list.
  string(REPLACE ";" "@pv@" texto "${texto}")
  string(REPLACE "[" "@ac@" texto "${texto}")
  string(REPLACE "]" "@fc@" texto "${texto}")
  string(REGEX REPLACE "\n+$" "" texto "${texto}")
  string(REPLACE "\n" ";" linhas "${texto}")

  set(c "// Generated from principal/ajuda.txt by cmake/ajuda.cmake.\n#pragma once\n\n")
  string(APPEND c "static const char* const PRINCIPAL_AJUDA =\n")
  set(roff ".\\\" Generated from principal/ajuda.txt by cmake/ajuda.cmake.\n")
  string(APPEND roff ".TH MOSSROVER2 6 \"\" \"Moss Rover 2 ${versao}\" \"Games\"\n")
  set(estado inicio) # inicio, sinopse, descricao, secao
  set(paragrafo FALSE) # a paragraph break is due before the next running text
  foreach(linha IN LISTS linhas)
    string(REPLACE "@pv@" ";" cru "${linha}")
    string(REPLACE "@ac@" "[" cru "${cru}")
    string(REPLACE "@fc@" "]" cru "${cru}")
    string(REPLACE "\\" "\\\\" literal "${cru}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    string(APPEND c "    \"${literal}\\n\"\n")

    ajuda_roff("${cru}" r)
    if(estado STREQUAL "inicio")
      string(APPEND roff ".SH NAME\n${r}\n")
      set(estado nome)
    elseif(cru STREQUAL "")
      if(estado STREQUAL "sinopse")
        string(APPEND roff ".fi\n")
        set(estado descricao)
        string(APPEND roff ".SH DESCRIPTION\n")
      elseif(NOT estado STREQUAL "nome")
        set(paragrafo TRUE)
      endif()
    elseif(cru MATCHES "^Usage: (.*)$")
      ajuda_roff("${CMAKE_MATCH_1}" r)
      string(APPEND roff ".SH SYNOPSIS\n.nf\n${r}\n")
      set(estado sinopse)
    elseif(estado STREQUAL "sinopse")
      string(STRIP "${r}" r)
      string(APPEND roff "${r}\n")
    elseif(cru MATCHES "^([A-Za-z][^:]*):$")
      string(TOUPPER "${CMAKE_MATCH_1}" titulo)
      string(APPEND roff ".SH ${titulo}\n")
      set(estado secao)
      set(paragrafo FALSE)
    elseif(cru MATCHES "^  (([^ ]| [^ ])+)  +(.+)$")
      ajuda_roff("${CMAKE_MATCH_1}" termo)
      ajuda_roff("${CMAKE_MATCH_3}" descricao)
      string(APPEND roff ".TP\n\\fB${termo}\\fR\n${descricao}\n")
      set(paragrafo FALSE)
    else()
      string(STRIP "${r}" r)
      if(paragrafo)
        string(APPEND roff ".PP\n")
        set(paragrafo FALSE)
      endif()
      string(APPEND roff "${r}\n")
    endif()
  endforeach()
  string(APPEND c "    \"\";\n")

  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/gerado/principal/ajuda.h CONTENT "${c}" @ONLY)
  set(pagina ${CMAKE_BINARY_DIR}/instalacao/mossrover2.6)
  file(CONFIGURE OUTPUT ${pagina} CONTENT "${roff}" @ONLY)
  # -n: no name or time in the header, so the same page always compresses to the same bytes.
  execute_process(COMMAND ${MOSSROVER2_GZIP} -9n -c ${pagina} OUTPUT_FILE ${pagina}.gz
                  RESULT_VARIABLE falha)
  if(falha)
    message(FATAL_ERROR "gzip could not compress ${pagina}")
  endif()
endfunction()

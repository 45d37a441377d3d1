# Writes the manual page of vantor5-tool from the tool's own help texts, so the page
# never disagrees with the program.
#   cmake -DTOOL=path/to/vantor5-tool -DVERSION=x.y -DOUTPUT=vantor5-tool.1 -P ManPage.cmake

function(run_help out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TOOL} ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${ARGN} exited with ${status}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# troff: a leading dot or apostrophe starts a request, a backslash an escape.
function(escape_roff out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(verbatim_section out_var title text)
  escape_roff(text "${text}")
  set(${out_var} ".SS \"${title}\"\n.nf\n${text}.fi\n" PARENT_SCOPE)
endfunction()

run_help(overview --help)
# The command names: the indented lines between "Команды:" and the blank line after them.
string(REGEX MATCH "Команды:\n([^\n]+\n)+" listing "${overview}")
string(REGEX MATCHALL "\n  [a-z-]+" names "${listing}")

string(TIMESTAMP today "%Y-%m-%d" UTC)
set(page ".TH VANTOR5-TOOL 1 \"${today}\" \"vantor5-tool ${VERSION}\" \"Vantor-5\"\n")
string(APPEND page ".SH NAME\nvantor5\\-tool \\- документы и устройства Vantor-5 из командной строки\n")
string(APPEND page ".SH SYNOPSIS\n.B vantor5\\-tool\n.I КОМАНДА\n[\n.I ПАРАМЕТРЫ\n]\n")
escape_roff(overview_text "${overview}")
string(APPEND page ".SH DESCRIPTION\n.nf\n${overview_text}.fi\n.SH COMMANDS\n")
foreach(entry IN LISTS names)
  string(STRIP "${entry}" name)
  run_help(help ${name} --help)
  verbatim_section(section "${name}" "${help}")
  string(APPEND page "${section}")
  if(name STREQUAL "device")
    foreach(sub read write write-file flash)
      run_help(help device ${sub} --help)
      verbatim_section(section "device ${sub}" "${help}")
      string(APPEND page "${section}")
    endforeach()
  endif()
endforeach()
string(APPEND page ".SH \"EXIT STATUS\"\n0 успех, 1 ошибка во входных данных или отказ устройства, 2 ошибка в командной строке.\n")
file(WRITE "${OUTPUT}" "${page}")

# Writes OUTPUT, a C++ source defining `extern const char NAME[]` in namespace writers as the text
# of INPUT after its first comment (a text file of the build compiled in as it is, a line end
# before it), declared by HEADER. Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -DHEADER=... -P
file(READ ${INPUT} text)
string(FIND "${text}" "*/\n" end)
if(end LESS 0)
  message(FATAL_ERROR "${INPUT}: the first comment, which says what the file is, is missing")
endif()
math(EXPR start "${end} + 3")
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" ")text\"" clash)
if(NOT clash LESS 0)
  message(FATAL_ERROR "${INPUT} holds the raw string's closing sequence")
endif()
get_filename_component(input_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
     "// Made by the build from ${input_name} (embed_text.cmake); not to be edited.\n"
     "#include \"${HEADER}\"\n\nnamespace writers {\n\n"
     "extern const char ${NAME}[] = R\"text(\n${text})text\";\n\n}  // namespace writers\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

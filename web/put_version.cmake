# A file of the web folder with its version put in (@VERSION@).
#   cmake -DINPUT=FILE -DOUTPUT=FILE -DVERSION=V -P put_version.cmake
cmake_minimum_required(VERSION 3.20)
file(READ ${INPUT} text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
file(WRITE ${OUTPUT} "${text}")

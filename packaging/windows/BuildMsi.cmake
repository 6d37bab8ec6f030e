# cmake -DEXE= -DTESTS_EXE= -DICO= -DWXS_IN= -DSTAGE= -DMSI= -DVERSION= -DPUBLISHER= -DDESCRIPTION=
#       -DTESTS_DESCRIPTION= -DEPOCH= -DWIXL= -DFAKETIME= -P BuildMsi.cmake
# Builds the MSI from the two programs and the icon, reproducibly: the
# product code follows the version, the package code both .exe files'
# bytes, and every time recorded (the files' in the cabinet, the summary's)
# is EPOCH.
set(namespace 2b8a7e4c-5d1f-4a3b-9c6e-7f8d9e0a1b2c)
file(SHA256 ${EXE} exe_hash)
file(SHA256 ${TESTS_EXE} tests_exe_hash)
string(UUID PRODUCT_CODE NAMESPACE ${namespace} NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID PACKAGE_CODE NAMESPACE ${namespace} NAME "package ${VERSION} ${exe_hash} ${tests_exe_hash}" TYPE SHA1 UPPER)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/Radixmill.exe)
file(COPY_FILE ${TESTS_EXE} ${STAGE}/RadixmillTests.exe)
file(COPY_FILE ${ICO} ${STAGE}/Radixmill.ico)
execute_process(COMMAND touch -d @${EPOCH} ${STAGE}/Radixmill.exe ${STAGE}/RadixmillTests.exe ${STAGE}/Radixmill.ico
    COMMAND_ERROR_IS_FATAL ANY)
set(EXE Radixmill.exe)
set(TESTS_EXE RadixmillTests.exe)
set(ICO Radixmill.ico)
configure_file(${WXS_IN} ${STAGE}/Radixmill.wxs @ONLY)
# Names relative to the stage, so that no build folder is recorded. wixl
# reads no SOURCE_DATE_EPOCH: it writes the summary's times from the clock,
# so the clock it sees stands at EPOCH.
execute_process(COMMAND date -u -d @${EPOCH} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE at OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC SOURCE_DATE_EPOCH=${EPOCH} FAKETIME_DONT_RESET=1
        ${FAKETIME} -f "@${at}" ${WIXL} -a x64 -o ${MSI} Radixmill.wxs
    WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status ERROR_VARIABLE warnings)
# wixl says it ignores InstallPrivileges: that is what InstallScope gives
# anyway.
string(REGEX REPLACE "[^\n]*InstallPrivileges[^\n]*\n?" "" warnings "${warnings}")
string(STRIP "${warnings}" warnings)
if(warnings)
    message(WARNING "${warnings}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "wixl failed (${status})")
endif()
# wixl draws the package code at random: it is set again, to one that
# follows the .exe, with the summary's other fields as wixl wrote them.
find_program(MSIBUILD msibuild REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC FAKETIME_DONT_RESET=1
        ${FAKETIME} -f "@${at}" ${MSIBUILD} ${MSI} -s ${DESCRIPTION} ${PUBLISHER} "x64;1033" "{${PACKAGE_CODE}}"
    COMMAND_ERROR_IS_FATAL ANY)

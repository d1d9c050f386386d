// What the program's code uses of POSIX and the Windows C library lacks.
// The Windows build puts this header in front of every source file, so no
// source needs to know the platform.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
int setenv(const char* name, const char* value, int overwrite);
#ifdef __cplusplus
}
#endif

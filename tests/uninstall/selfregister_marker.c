/* An engine library whose registration leaves a line in the file named by KORVALISTO_SELFREGISTER_MARK. */
#include <stdio.h>
#include <stdlib.h>

long DllRegisterServer(void) {
    const char* path = getenv("KORVALISTO_SELFREGISTER_MARK");
    FILE* file = path ? fopen(path, "a") : NULL;
    if (file) {
        fputs("registered\n", file);
        fclose(file);
    }
    return 0;
}

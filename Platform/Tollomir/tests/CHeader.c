/* The lock header compiles as C11 and its calls work from C. */
#include <Tollomir/Tollomir.h>

#include <stddef.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    flock_handle first = flock_get(argv[1]);
    flock_handle second = flock_get(argv[1]);
    /* the second meets a holder, which is no refusal */
    int ok = first != 0 && second == 0 && flock_refusal() == NULL;
    flock_free(first);
    flock_handle third = flock_get(argv[1]);
    ok = ok && third != 0;
    flock_free(third);
    return ok ? 0 : 1;
}

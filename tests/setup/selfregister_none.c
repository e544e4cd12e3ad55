/* A library without a self-registration entry. */
int SomethingElse(void) {
    return 1;
}

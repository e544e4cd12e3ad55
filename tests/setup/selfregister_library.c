/* A library that registers itself as the engine's libraries do: SELFREGISTER_RESULT is what its entry reports. */
long DllRegisterServer(void) {
    return SELFREGISTER_RESULT;
}

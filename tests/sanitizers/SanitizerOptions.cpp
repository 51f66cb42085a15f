// The sanitizers' default options for every executable of the sanitizer build, so that CTest, the tests'
// discovery and a run by hand all behave alike. DRAVOK_SANITIZER_FOLDER is this folder.

extern "C" const char* __asan_default_options()
{
    // An abort (a failed assertion) prints its stack too.
    return "detect_leaks=1:handle_abort=1:check_initialization_order=1:strict_init_order=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" DRAVOK_SANITIZER_FOLDER "/lsan.supp:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" DRAVOK_SANITIZER_FOLDER "/ubsan.supp";
}

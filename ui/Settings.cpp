/*
 * Defines the single scheme flag that the whole process shares.
 */
#include "ui/Settings.h"

bool lightMode = false;

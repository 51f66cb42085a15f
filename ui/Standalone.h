#pragma once

/** True inside the standalone program's wrapper (it has a standalone plug-in holder), false in the VST3 module. */
bool isRunningStandalone();

#pragma once

/** Lets a desktop's logout or shutdown (SIGTERM), a terminal's Ctrl+C (SIGINT) or a closed terminal (SIGHUP) end
    a standalone program the way the desktop's quit request does on other systems: through the application's
    systemRequestedQuit on the message thread, so that everything a closed window saves is saved. */
namespace QuitSignals
{
/** Installs the handlers once; later calls do nothing. Call on the message thread of a standalone program,
    never in a plug-in: its host owns the process's signals. */
void install();
} // namespace QuitSignals

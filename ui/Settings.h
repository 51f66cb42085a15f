#pragma once

/** The process-wide colour scheme: true selects the light scheme; false (dark) when the process starts.
    Message thread only. */
extern bool lightMode;

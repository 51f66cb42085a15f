/*
 * Gives the combo box subclass its out-of-line destructor, defaulted here.
 */
#include "ui/PresetBox.h"

PresetBox::~PresetBox() = default;

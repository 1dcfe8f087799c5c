// One-line texts of fixed-size controls made smaller until they fit.
#pragma once

class QAbstractButton;
class QLabel;

// Gives the control's font the pixel size `pixels`, or the largest smaller size at which its
// present text fits the control's width and height (never below one pixel). Call it again
// after the text changes.
void fitText(QLabel* label, int pixels);
void fitText(QAbstractButton* button, int pixels);

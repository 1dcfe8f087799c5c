// The shutdown dialog TBootForm: how the station ends.
#pragma once

#include <QDialog>

class TBootForm : public QDialog {
    Q_OBJECT
public:
    explicit TBootForm(QWidget* parent = nullptr);
};

extern TBootForm* BootForm;

#pragma once
// The small modal dialog in which the user tells in which direction the rolling shutter of the
// camera scrolls; each choice goes to the tracked-point store at once.
#include <QDialog>

namespace Ui {
class TRollingShutterForm;
}

class TRollingShutterForm : public QDialog {
    Q_OBJECT
public:
    explicit TRollingShutterForm(QWidget* parent = nullptr);
    ~TRollingShutterForm() override;

    Ui::TRollingShutterForm* ui;

    void UpBtnClick();
};

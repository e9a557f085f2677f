#pragma once
// The about box: the product's identity, its release, and the way to its latest release page.
#include <QDialog>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    Ui::TAboutBox* ui;

    // Opens the latest release page in the web browser; says so when it cannot.
    void VersionBtnClick();

private:
    void FormCreate();
};

// The about box while it is shown; null otherwise.
extern TAboutBox* AboutBox;

// Help/About: the box, modal, freed when closed.
void AboutItemClick(QWidget* parent);

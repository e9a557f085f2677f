#pragma once
// The chronophotograph composed by the video window from the frames of a video: shown in a small
// window of its own, where the user writes the time step onto the picture with one click.
#include <QImage>
#include <QWidget>

namespace Ui {
class TVideoChronoForm;
}

class TVideoChronoForm : public QWidget {
    Q_OBJECT
public:
    // A window of its own, always on top, that goes with `proprietaire`.
    explicit TVideoChronoForm(QWidget* proprietaire);
    ~TVideoChronoForm() override;

    Ui::TVideoChronoForm* ui;
    bool attenteClic = false; // a click on the picture is awaited
    QString dtStr;            // the time step text
    QString nomFichierBmp;    // the file of the picture
    QImage image;

    // A new chronophotograph: the picture of `nom` and its time step; the window shown.
    void Montre(const QString& nom, const QString& pas);
    void FormActivate();
    void PasBtnClick();
    // A click at `position` of the picture control.
    void Image1Click(QPoint position);

protected:
    bool event(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void AfficheImage();
};

// The chronophotography window of the video window; null until first made.
extern TVideoChronoForm* VideoChronoForm;

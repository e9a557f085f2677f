/*
 * Shows a picture file in a small window and draws the time-step text into it. Montre loads the
 * picture with no click awaited, the button arms attenteClic, and the next release on the picture
 * draws the text, saves over the file and disarms it. Mouse and resize events of the picture
 * control arrive through an event filter.
 */
#include "acquisition/ChronoU.h"

#include "ui_ChronoU.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

TVideoChronoForm* VideoChronoForm = nullptr;

TVideoChronoForm::TVideoChronoForm(QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Window | Qt::WindowStaysOnTopHint), ui(new Ui::TVideoChronoForm)
{
    ui->setupUi(this);
    VideoChronoForm = this;
    ui->Image1->installEventFilter(this);
    connect(ui->PasBtn, &QPushButton::clicked, this, &TVideoChronoForm::PasBtnClick);
}

TVideoChronoForm::~TVideoChronoForm()
{
    if (VideoChronoForm == this)
        VideoChronoForm = nullptr;
    delete ui;
}

void TVideoChronoForm::Montre(const QString& nom, const QString& pas)
{
    image.load(nom);
    dtStr = pas;
    nomFichierBmp = nom;
    // Called here too: a window that is already active gets no activation event, yet its button
    // needs the new step.
    FormActivate();
    if (!isVisible()) {
        // Centred only when hidden, so a visible window stays where the user moved it.
        if (QWidget* cadre = parentWidget())
            move(cadre->geometry().center() - rect().center());
        show();
    }
    AfficheImage();
}

void TVideoChronoForm::FormActivate()
{
    ui->PasBtn->setText(QStringLiteral("Place the step \"") + dtStr + QStringLiteral("\" on the image"));
    attenteClic = false;
}

void TVideoChronoForm::PasBtnClick()
{
    AfficheMessage(QStringLiteral("Click where to place ") + dtStr);
    attenteClic = true;
}

void TVideoChronoForm::Image1Click(QPoint position)
{
    if (!attenteClic || image.isNull())
        return;
    const int w = ui->Image1->width();
    const int h = ui->Image1->height();
    if (position.x() < 0 || position.x() > w || position.y() < 0 || position.y() > h || w <= 0 || h <= 0)
        return;
    // The picture is drawn proportionally from the top-left corner.
    const double f = std::max(image.width() / double(w), image.height() / double(h));
    {
        QPainter p(&image);
        QFont police(QStringLiteral("Segoe UI"));
        police.setPixelSize(std::max(1, h / 12));
        p.setFont(police);
        // A 1200 x 600 picture in a 400 x 300 control gives f = max(3, 2) = 3, so a click at (100,
        // 50) lands on pixel (300, 150). drawText takes a baseline; adding the ascent puts the top
        // of the text at the click.
        const QPoint coin(int(std::nearbyint(position.x() * f)), int(std::nearbyint(position.y() * f)));
        p.drawText(coin + QPoint(0, p.fontMetrics().ascent()), dtStr);
    }
    if (!image.convertToFormat(QImage::Format_RGB888).save(nomFichierBmp, "BMP"))
        AfficheErreur(
            QStringLiteral(
                "The picture %1 could not be written: check that its folder exists and can be written to.")
                .arg(QDir::toNativeSeparators(nomFichierBmp)),
            0);
    attenteClic = false;
    AfficheImage();
}

void TVideoChronoForm::AfficheImage()
{
    if (image.isNull()) {
        ui->Image1->clear();
        return;
    }
    // Scaled from the full-size image each time, so repeated resizing loses no detail.
    ui->Image1->setPixmap(
        QPixmap::fromImage(image.scaled(ui->Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool TVideoChronoForm::event(QEvent* evenement)
{
    // Coming back from the message of the step button keeps the click awaited.
    if (evenement->type() == QEvent::WindowActivate && !attenteClic)
        FormActivate();
    return QWidget::event(evenement);
}

bool TVideoChronoForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->Image1) {
        if (evenement->type() == QEvent::MouseButtonRelease)
            Image1Click(static_cast<QMouseEvent*>(evenement)->position().toPoint());
        else if (evenement->type() == QEvent::Resize)
            AfficheImage();
    }
    return QWidget::eventFilter(objet, evenement);
}

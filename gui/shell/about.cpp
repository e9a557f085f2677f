/*
 * Builds a modal box that shows the program's name, version and icon, and a badge painted in
 * memory. The constructor sets up the form, registers the box in a global and then fills its
 * labels; the destructor clears the global. The version button goes through the shared
 * user-interface object, and a message appears if that object is missing or reports failure.
 */
#include "shell/about.h"

#include "ui_about.h"

#include "util/tavutil_messages.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TAboutBox* AboutBox = nullptr;

namespace {

const QString siteProgramme = QStringLiteral("https://www.tavinexo.org");
const QString pageDerniereVersion = QStringLiteral("https://www.tavinexo.org/releases/latest");
const QString numeroVersion = QStringLiteral(TAV_VERSION);
const QString dateVersion = QStringLiteral("December 2026");

// The small picture that says the program reads its videos and sounds through ffmpeg.
QPixmap ImageFfmpeg()
{
    QPixmap image(64, 28);
    // A new pixmap holds undefined pixels; the transparent fill keeps the area outside the rounded
    // corners see-through.
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setBrush(QColor(0, 120, 60));
    peintre.setPen(Qt::NoPen);
    peintre.drawRoundedRect(image.rect().adjusted(1, 1, -1, -1), 6, 6);
    // Text is drawn with the pen, which was switched off above to leave the badge without an
    // outline.
    peintre.setPen(Qt::white);
    peintre.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("ffmpeg"));
    return image;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(new Ui::TAboutBox)
{
    ui->setupUi(this);
    AboutBox = this;
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->VersionBtn, &QPushButton::clicked, this, &TAboutBox::VersionBtnClick);
    FormCreate();
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
    delete ui;
}

void TAboutBox::FormCreate()
{
    ui->ProductName->setText(QStringLiteral("Tavinexo/ffmpeg 64-bit"));
    ui->NumeroVersionLabel->setText(QStringLiteral("Version ") + numeroVersion + QStringLiteral(", ") +
                                    dateVersion);
    QIcon icone = QApplication::windowIcon();
    // Without an application icon, the style's standard computer icon is used.
    if (icone.isNull())
        icone = style()->standardIcon(QStyle::SP_ComputerIcon);
    ui->ProgramIcon->setPixmap(icone.pixmap(48, 48));
    ui->ImageFfmpeg->setPixmap(ImageFfmpeg());
}

void TAboutBox::VersionBtnClick()
{
    TinterfaceUtilisateur* utilisateur = InterfaceUtilisateur();
    if (utilisateur == nullptr || !utilisateur->ouvreDocument(pageDerniereVersion))
        AfficheMessage(QStringLiteral("Unable to open the site %1: check the connection to the Internet, or "
                                      "open it in a web browser.")
                           .arg(siteProgramme));
}

void AboutItemClick(QWidget* parent)
{
    TAboutBox boite(parent);
    boite.exec();
}

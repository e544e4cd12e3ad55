/*
 * A letter settings page, shaped by the EinstBriefForm it is built with: control names, labels,
 * picture, length limits, letter type, and whether the authority address controls show. create
 * applies the length limits once. Only after that does SaveEinstellung write anything.
 * LoadEinstellung reads head, subject, footnote, their alignment options and the address for the
 * letter type from eigentum.mdb in DataFolder. It also fetches the head and foot boxes that decide
 * whether the warnings for text that does not fit are shown. The head can be generated from the
 * owner fields and the address taken from an authority picker.
 */
#include "printing/CEinst_Brief.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/AddressFields.h"
#include "controls/ErrorReport.h"
#include "printing/SettingsFields.h"
#include "printing/SettingsPictures.h"
#include "resources/StringTable.h"
#include "store/CEigentuemerDaten.h"
#include "store/CWaffenDaten.h"
#include "ui_CEinst_Brief.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <QTextOption>

#include <functional>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// Qt::Widget makes this dialog a plain child widget inside its parent rather than a window of its
// own.
CEinst_Brief::CEinst_Brief(const EinstBriefForm& form, QWidget* parent)
    : QDialog(parent, Qt::Widget), m_form(form), m_ui(std::make_unique<Ui::CEinst_Brief>()) {
    m_ui->setupUi(this);
    setObjectName(QString::fromLatin1(form.className));
    m_ui->betreff->setObjectName(QStringLiteral("id%1").arg(form.subjectId));
    m_ui->fusszeile->setObjectName(QStringLiteral("id%1").arg(form.footnoteId));
    m_ui->labelBetreff->setText(QString::fromUtf16(form.subjectLabel));
    m_ui->labelFusszeile->setText(QString::fromUtf16(form.footnoteLabel));
    m_ui->picture->setPixmap(printing::LetterPagePicture(form.picture, 48));
    m_ui->label1091->setVisible(form.authorityAddress);
    m_ui->id1091->setVisible(form.authorityAddress);
    m_ui->id1095->setVisible(form.authorityAddress);
    connect(m_ui->id1061, &QPushButton::clicked, this, controls::Guarded(this, &CEinst_Brief::OnKopfzeileGenerieren));
    connect(m_ui->id1075, &QPushButton::clicked, this, controls::Guarded(this, &CEinst_Brief::OnAusrichtungBetreff));
    connect(m_ui->id1076, &QPushButton::clicked, this, controls::Guarded(this, &CEinst_Brief::OnAusrichtungFussnote));
    connect(m_ui->id1095, &QPushButton::clicked, this, controls::Guarded(this, &CEinst_Brief::OnAdresseBehoerde));
    m_ui->kopfHinweis->setText(resources::LoadString(1021));
    m_ui->fusszeileHinweis->setText(resources::LoadString(1022));
    // Both warnings are checked again on every edit of the head or the footnote.
    connect(m_ui->id1060, &QPlainTextEdit::textChanged, this, [this] { updateWarnings(); });
    connect(m_ui->fusszeile, &QPlainTextEdit::textChanged, this, [this] { updateWarnings(); });
}

CEinst_Brief::~CEinst_Brief() = default;

QString CEinst_Brief::path() {
    return DataFolder + QStringLiteral("eigentum.mdb");
}

void CEinst_Brief::create() {
    // create runs once; m_created also keeps SaveEinstellung from writing the settings of a page
    // whose limits were never applied.
    if (m_created)
        return;
    m_created = true;
    // The limits stay with the edits: an alignment change aligns the same edit in place.
    if (m_form.subjectLimit > 0)
        printing::settings::LimitPlainText(m_ui->betreff, m_form.subjectLimit);
    if (m_form.footnoteLimit > 0)
        printing::settings::LimitPlainText(m_ui->fusszeile, m_form.footnoteLimit);
    if (m_form.authorityAddress)
        // The default address goes into the entry's address field as the letter sheet shows it.
        printing::settings::LimitPlainText(m_ui->id1091, CWaffenDaten::FieldSize(CWaffenDaten::Temp1));
}

void CEinst_Brief::LoadEinstellung() {
    // The settings are kept per letter type (m_form.briefArt). Kopf_Einstellung is read here and
    // written back unchanged, since no control edits it.
    CEigentuemerDaten::ReadEinstellungen(path(), Kopf, Kopf_Einstellung, Betreff, Betreff_Einstellung, Fusszeile,
                                         Fusszeile_Einstellung, Adresse, m_form.briefArt);
    using printing::settings::ShowStoredText;
    if (m_form.authorityAddress)
        ShowStoredText(m_ui->id1091, Adresse);
    ShowStoredText(m_ui->id1060, Kopf);
    ShowStoredText(m_ui->betreff, Betreff);
    ShowStoredText(m_ui->fusszeile, Fusszeile);
    BetreffZentriert = OptionCentred(Betreff_Einstellung);
    showAlignment(m_ui->betreff, m_ui->id1075, BetreffZentriert);
    FusszeileZentriert = OptionCentred(Fusszeile_Einstellung);
    showAlignment(m_ui->fusszeile, m_ui->id1076, FusszeileZentriert);
    m_headBox = printing::LetterBoxOf(m_form.briefArt, 1);
    m_footBox = printing::LetterBoxOf(m_form.briefArt, 5);
    updateWarnings();
}

bool CEinst_Brief::headPrintsWhole() const {
    // A box with no width counts as printing whole, so no warning is shown for it.
    return m_headBox.breite <= 0 || printing::PrintsWhole(m_headBox, printing::settings::PlainText(m_ui->id1060));
}

bool CEinst_Brief::footnotePrintsWhole() const {
    return m_footBox.breite <= 0 || printing::PrintsWhole(m_footBox, printing::settings::PlainText(m_ui->fusszeile));
}

void CEinst_Brief::updateWarnings() {
    m_ui->kopfHinweis->setVisible(!headPrintsWhole());
    m_ui->fusszeileHinweis->setVisible(!footnotePrintsWhole());
}

void CEinst_Brief::SaveEinstellung() {
    if (!m_created)
        return;
    using printing::settings::PlainText;
    if (m_form.authorityAddress)
        Adresse = PlainText(m_ui->id1091);
    Kopf = PlainText(m_ui->id1060);
    Betreff = PlainText(m_ui->betreff);
    Fusszeile = PlainText(m_ui->fusszeile);
    Betreff_Einstellung = OptionText(BetreffZentriert);
    Fusszeile_Einstellung = OptionText(FusszeileZentriert);
    CEigentuemerDaten::WriteEinstellungen(path(), Kopf, Kopf_Einstellung, Betreff, Betreff_Einstellung, Fusszeile,
                                          Fusszeile_Einstellung, Adresse, m_form.briefArt);
}

QString CEinst_Brief::OptionText(int centred) {
    // Only 1 is stored as "1;", and every other value as "0;".
    return centred == 1 ? QStringLiteral("1;") : QStringLiteral("0;");
}

int CEinst_Brief::OptionCentred(const QString& option) {
    const qsizetype end = option.indexOf(u';');
    // Only a number 1 before a semicolon means centred: "1;" gives 1, while "1" without a
    // semicolon, "2;" or an empty text give 0.
    return end >= 0 && NumberValue(option.left(end)) == 1 ? 1 : 0;
}

void CEinst_Brief::showAlignment(QPlainTextEdit* edit, QPushButton* button, int centred) {
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(centred == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    edit->document()->setDefaultTextOption(option);
    // The button shows the other alignment, the one a click switches to: "L" while centred, "Z"
    // while left-aligned.
    button->setText(centred == 1 ? QStringLiteral("L") : QStringLiteral("Z"));
}

void CEinst_Brief::OnAusrichtungBetreff() {
    // Any value other than 1 becomes 1, so the toggle also recovers from a stored value that was
    // neither 0 nor 1.
    BetreffZentriert = BetreffZentriert == 1 ? 0 : 1;
    showAlignment(m_ui->betreff, m_ui->id1075, BetreffZentriert);
}

void CEinst_Brief::OnAusrichtungFussnote() {
    FusszeileZentriert = FusszeileZentriert == 1 ? 0 : 1;
    showAlignment(m_ui->fusszeile, m_ui->id1076, FusszeileZentriert);
}

QString CEinst_Brief::KopfzeileText() const {
    QString text;
    // Lines are joined with CR LF and empty fields are skipped. With only Name, PLZ and Wohnort
    // known, the text is the name line, then the postcode and town line, then the empty EMail.
    const QString name = Vorname.isEmpty() ? Name : Vorname + u' ' + Name;
    if (!name.isEmpty())
        text += name + kCrLf;
    for (const QString* line : {&Beruf, &Bezeichnung, &Strasse}) {
        if (!line->isEmpty())
            text += *line + kCrLf;
    }
    // The town line is always there, empty when neither postcode nor town is known.
    text += (PLZ.isEmpty() ? Wohnort : PLZ + u' ' + Wohnort) + kCrLf;
    if (!Telefon.isEmpty())
        text += QStringLiteral("Tel. ") + Telefon + kCrLf;
    if (!Fax.isEmpty())
        text += QStringLiteral("Fax ") + Fax + kCrLf;
    // The last line of the head has no line end of its own.
    if (!HomePage.isEmpty())
        text += HomePage + kCrLf + EMail;
    else
        text += EMail;
    return text;
}

void CEinst_Brief::OnKopfzeileGenerieren() {
    printing::settings::SetPlainText(m_ui->id1060, KopfzeileText());
}

void CEinst_Brief::OnAdresseBehoerde() {
    if (!m_form.authorityAddress || !m_picker)
        return;
    printing::PickedAuthority picked;
    // A missing picker or a cancelled pick leaves the address field as it was.
    if (!m_picker(this, picked))
        return;
    // The letter's address block has three lines; the department is left out.
    printing::settings::SetPlainText(m_ui->id1091,
                                     picked.Name + kCrLf + picked.Strasse + kCrLf + picked.PLZ + u' ' + picked.Ort);
}

void CEinst_Brief::keyPressEvent(QKeyEvent* event) {
    // When SwallowEnter takes the key, nothing else happens; any other key is ignored, so Qt
    // passes it on to the parent widget.
    if (controls::SwallowEnter(event))
        return;
    event->ignore();
}

/*
 * Copies the buyer block and the previous-owner block between a CWaffenDaten entry and plain
 * structs, one text per field. Each struct's Fields() returns a list of pairs, each an entry field
 * with a member pointer, and builds that list once on its first call. The two templates walk that
 * list: blockFrom reads entry.value(field) into block.*member, and blockInto writes block.*member
 * back with setValue. Because both directions use the same list, From and Into always cover the
 * same fields.
 */
#include "store/PersonBlocks.h"

namespace {

template <class Block> Block blockFrom(const CWaffenDaten& entry) {
    Block block;
    for (const auto& [field, member] : Block::Fields())
        block.*member = entry.value(field);
    return block;
}

template <class Block> void blockInto(const Block& block, CWaffenDaten& entry) {
    for (const auto& [field, member] : Block::Fields())
        entry.setValue(field, block.*member);
}

} // namespace

// Each of the thirteen members of Kaeufer appears here exactly once, so Into after From writes
// back every text that was read. A member added to the struct but not to this list is neither
// loaded nor stored.
const std::vector<std::pair<CWaffenDaten::Field, QString Kaeufer::*>>& Kaeufer::Fields() {
    using F = CWaffenDaten;
    static const std::vector<std::pair<CWaffenDaten::Field, QString Kaeufer::*>> fields = {
        {F::Ausgangsdatum, &Kaeufer::Ausgangsdatum},
        {F::AustragungAnrede, &Kaeufer::Anrede},
        {F::AustragungName, &Kaeufer::Name},
        {F::AustragungVorname, &Kaeufer::Vorname},
        {F::AustragungGeburtsdatum, &Kaeufer::Geburtsdatum},
        {F::AustragungStrasse, &Kaeufer::Strasse},
        {F::AustragungPlz, &Kaeufer::PLZ},
        {F::AustragungOrt, &Kaeufer::Ort},
        {F::AustragungWbk, &Kaeufer::WBK},
        {F::AustragungGueltigkeitEwb, &Kaeufer::GueltigkeitEWB},
        {F::AustragungLfdNummer, &Kaeufer::LfdNummer},
        {F::AustragungBehoerde, &Kaeufer::Behoerde},
        {F::AustragungBemerkung, &Kaeufer::Bemerkung}};
    return fields;
}

Kaeufer Kaeufer::From(const CWaffenDaten& entry) {
    return blockFrom<Kaeufer>(entry);
}

void Kaeufer::Into(CWaffenDaten& entry) const {
    blockInto(*this, entry);
}

// The ten Vorbesitzer members map one to one onto the previous-owner fields. The removal date,
// Geburtsdatum and GueltigkeitEWB exist only in the buyer block.
const std::vector<std::pair<CWaffenDaten::Field, QString Vorbesitzer::*>>& Vorbesitzer::Fields() {
    using F = CWaffenDaten;
    static const std::vector<std::pair<CWaffenDaten::Field, QString Vorbesitzer::*>> fields = {
        {F::VorbesitzerAnrede, &Vorbesitzer::Anrede},     {F::VorbesitzerName, &Vorbesitzer::Name},
        {F::VorbesitzerVorname, &Vorbesitzer::Vorname},   {F::VorbesitzerStrasse, &Vorbesitzer::Strasse},
        {F::VorbesitzerPlz, &Vorbesitzer::PLZ},           {F::VorbesitzerOrt, &Vorbesitzer::Ort},
        {F::VorbesitzerWbk, &Vorbesitzer::WBK},           {F::VorbesitzerLfdNummer, &Vorbesitzer::LfdNummer},
        {F::VorbesitzerBehoerde, &Vorbesitzer::Behoerde}, {F::VorbesitzerBemerkung, &Vorbesitzer::Bemerkung}};
    return fields;
}

Vorbesitzer Vorbesitzer::From(const CWaffenDaten& entry) {
    return blockFrom<Vorbesitzer>(entry);
}

void Vorbesitzer::Into(CWaffenDaten& entry) const {
    blockInto(*this, entry);
}

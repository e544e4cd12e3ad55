#include "platform/dao/DaoCriteria.h"

#include "platform/dao/CDaoException.h"

#include <cstring>

namespace dao {

struct DaoCriteria::Node {
    enum Kind { Or, And, Not, Equal, NotEqual, Like };
    Kind kind = Equal;
    std::unique_ptr<Node> left, right;
    int field = -1;
    QString literal;        // case-folded
    QByteArray literalUtf8; // as written, for the plain-ASCII fast path
    bool literalAscii = false;
    QStringList likeParts; // the pattern cut at "*", case-folded
    bool likeStartsFree = false;
    bool likeEndsFree = false;
};

namespace {

enum class Tok { End, Name, Text, Number, LParen, RParen, Equal, NotEqual, And, Or, Not, Like };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

class Parser {
public:
    Parser(const QString& text, const QVector<CDaoFieldInfo>& fields) : m_text(text), m_fields(fields) { next(); }

    std::unique_ptr<DaoCriteria::Node> parse() {
        auto node = parseOr();
        if (m_tok.kind != Tok::End)
            syntax();
        return node;
    }

private:
    [[noreturn]] void syntax() const { CDaoException::Throw(ErrCriteriaSyntax, m_text); }

    void next() {
        const int n = int(m_text.size());
        while (m_at < n && m_text[m_at].isSpace())
            ++m_at;
        m_tok = Token();
        if (m_at >= n)
            return;
        const QChar c = m_text[m_at];
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.kind = c == QLatin1Char('(') ? Tok::LParen : Tok::RParen;
            ++m_at;
        } else if (c == QLatin1Char('=')) {
            m_tok.kind = Tok::Equal;
            ++m_at;
        } else if (c == QLatin1Char('<') && m_at + 1 < n && m_text[m_at + 1] == QLatin1Char('>')) {
            m_tok.kind = Tok::NotEqual;
            m_at += 2;
        } else if (c == QLatin1Char('[')) {
            m_tok.kind = Tok::Name;
            m_tok.text = delimited(QLatin1Char(']'));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_tok.kind = Tok::Text;
            m_tok.text = delimited(c);
        } else if (c.isDigit() || (c == QLatin1Char('-') && m_at + 1 < n && m_text[m_at + 1].isDigit())) {
            const int start = m_at++;
            while (m_at < n && m_text[m_at].isDigit())
                ++m_at;
            m_tok.kind = Tok::Number;
            m_tok.text = m_text.mid(start, m_at - start);
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            const int start = m_at;
            while (m_at < n && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == QLatin1Char('_')))
                ++m_at;
            m_tok.text = m_text.mid(start, m_at - start);
            const QString word = m_tok.text.toUpper();
            m_tok.kind = word == QLatin1String("AND")    ? Tok::And
                         : word == QLatin1String("OR")   ? Tok::Or
                         : word == QLatin1String("NOT")  ? Tok::Not
                         : word == QLatin1String("LIKE") ? Tok::Like
                                                         : Tok::Name;
        } else {
            syntax();
        }
    }

    // The text up to the closing character; the closing character doubled stands for itself.
    QString delimited(QChar close) {
        QString out;
        const int n = int(m_text.size());
        ++m_at;
        while (true) {
            if (m_at >= n)
                syntax();
            if (m_text[m_at] == close) {
                if (m_at + 1 < n && m_text[m_at + 1] == close) {
                    out += close;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return out;
            }
            out += m_text[m_at++];
        }
    }

    std::unique_ptr<DaoCriteria::Node> binary(DaoCriteria::Node::Kind kind, std::unique_ptr<DaoCriteria::Node> l,
                                              std::unique_ptr<DaoCriteria::Node> r) {
        auto node = std::make_unique<DaoCriteria::Node>();
        node->kind = kind;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseOr() {
        auto node = parseAnd();
        while (m_tok.kind == Tok::Or) {
            next();
            node = binary(DaoCriteria::Node::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseAnd() {
        auto node = parseFactor();
        while (m_tok.kind == Tok::And) {
            next();
            node = binary(DaoCriteria::Node::And, std::move(node), parseFactor());
        }
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseFactor() {
        if (m_tok.kind == Tok::Not) {
            next();
            return binary(DaoCriteria::Node::Not, parseFactor(), nullptr);
        }
        if (m_tok.kind == Tok::LParen) {
            next();
            auto node = parseOr();
            if (m_tok.kind != Tok::RParen)
                syntax();
            next();
            return node;
        }
        if (m_tok.kind != Tok::Name)
            syntax();
        auto node = std::make_unique<DaoCriteria::Node>();
        node->field = fieldIndex(m_tok.text);
        next();
        if (m_tok.kind == Tok::Equal)
            node->kind = DaoCriteria::Node::Equal;
        else if (m_tok.kind == Tok::NotEqual)
            node->kind = DaoCriteria::Node::NotEqual;
        else if (m_tok.kind == Tok::Like)
            node->kind = DaoCriteria::Node::Like;
        else
            syntax();
        next();
        if (m_tok.kind != Tok::Text && m_tok.kind != Tok::Number)
            syntax();
        node->literal = m_tok.text.toCaseFolded();
        node->literalUtf8 = m_tok.text.toUtf8();
        node->literalAscii = true;
        for (char ch : std::as_const(node->literalUtf8))
            node->literalAscii = node->literalAscii && static_cast<unsigned char>(ch) < 0x80;
        if (node->kind == DaoCriteria::Node::Like) {
            node->likeParts = node->literal.split(QLatin1Char('*'));
            node->likeStartsFree = node->literal.startsWith(QLatin1Char('*'));
            node->likeEndsFree = node->literal.endsWith(QLatin1Char('*'));
        }
        next();
        return node;
    }

    int fieldIndex(const QString& name) const {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].m_strName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        CDaoException::Throw(ErrUnknownField, name);
    }

    const QString& m_text;
    const QVector<CDaoFieldInfo>& m_fields;
    int m_at = 0;
    Token m_tok;
};

bool asciiOnly(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

QString textOf(const Value& v) {
    switch (v.kind) {
    case Value::Integer:
        return QString::number(v.integer);
    case Value::Real:
        return QString::number(v.real);
    case Value::Text:
        return QString::fromUtf8(v.text, v.length);
    default:
        return {};
    }
}

bool equalText(const DaoCriteria::Node& node, const Value& v) {
    if (v.kind == Value::Text && node.literalAscii && asciiOnly(v.text, v.length)) {
        return v.length == node.literalUtf8.size() &&
               qstrnicmp(v.text, node.literalUtf8.constData(), uint(v.length)) == 0;
    }
    return textOf(v).toCaseFolded() == node.literal;
}

bool like(const DaoCriteria::Node& node, const Value& v) {
    const QString text = textOf(v).toCaseFolded();
    const QStringList& parts = node.likeParts;
    if (parts.size() == 1)
        return text == parts[0];
    if (!text.startsWith(parts.first()))
        return false;
    qsizetype at = parts.first().size();
    const qsizetype endFrom = text.size() - parts.last().size();
    if (endFrom < at || !text.endsWith(parts.last()))
        return false;
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const qsizetype found = text.indexOf(parts[i], at);
        if (found < 0 || found + parts[i].size() > endFrom)
            return false;
        at = found + parts[i].size();
    }
    return true;
}

// Three-valued: 1 true, 0 false, -1 unknown (a Null took part).
int evaluate(const DaoCriteria::Node& node, const std::function<Value(int)>& value) {
    switch (node.kind) {
    case DaoCriteria::Node::Or: {
        const int l = evaluate(*node.left, value);
        if (l == 1)
            return 1;
        const int r = evaluate(*node.right, value);
        return r == 1 ? 1 : (l == 0 && r == 0 ? 0 : -1);
    }
    case DaoCriteria::Node::And: {
        const int l = evaluate(*node.left, value);
        if (l == 0)
            return 0;
        const int r = evaluate(*node.right, value);
        return r == 0 ? 0 : (l == 1 && r == 1 ? 1 : -1);
    }
    case DaoCriteria::Node::Not: {
        const int l = evaluate(*node.left, value);
        return l < 0 ? -1 : 1 - l;
    }
    default:
        break;
    }
    const Value v = value(node.field);
    if (v.kind == Value::Null)
        return -1;
    if (node.kind == DaoCriteria::Node::Like)
        return like(node, v) ? 1 : 0;
    const bool equal = equalText(node, v);
    return (node.kind == DaoCriteria::Node::Equal) == equal ? 1 : 0;
}

} // namespace

DaoCriteria::DaoCriteria(const QString& text, const QVector<CDaoFieldInfo>& fields)
    : m_root(Parser(text, fields).parse()) {}

DaoCriteria::~DaoCriteria() = default;

bool DaoCriteria::matches(const std::function<Value(int)>& value) const {
    return evaluate(*m_root, value) == 1;
}

} // namespace dao

#pragma once

#include <QHeaderView>
#include <QImage>
#include <QVector>

// The main list's column header: captions left-aligned, and per column one of the sort pictures
// (0 none, 1 arrow up, 2 arrow down) drawn right of its caption.
class SortArrowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortArrowHeader(QWidget* parent = nullptr);

    static constexpr int SortArrowSize = 16;
    // Image `index` of the header's sort pictures ("SORTVIEW"): 0 empty, 1 arrow up, 2 arrow down; null for
    // any other index.
    static QImage SortViewPicture(int index, qreal devicePixelRatio = 1.0);

    void setImage(int section, int image);
    int image(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QVector<int> m_images;
};

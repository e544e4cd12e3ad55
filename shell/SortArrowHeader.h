#pragma once

#include <QHeaderView>
#include <QVector>

// The main list's column header: captions left-aligned, and per column one of the sort pictures
// (0 none, 1 arrow up, 2 arrow down) drawn right of its caption.
class SortArrowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortArrowHeader(QWidget* parent = nullptr);

    void setImage(int section, int image);
    int image(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QVector<int> m_images;
};

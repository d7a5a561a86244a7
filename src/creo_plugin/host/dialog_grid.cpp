/*
 * Fills in the grid options for one dialog component: its cell, a span of `columns` by one,
 * attached and resizable on every side.
 */
#include "host/dialog_grid.h"

ProUIGridopts gridAt(int row, int column, int columns)
{
    ProUIGridopts grid;
    grid.row = row;
    grid.column = column;
    grid.horzCells = columns;
    grid.vertCells = 1;
    grid.attachTop = grid.attachBottom = grid.attachLeft = grid.attachRight = 1;
    grid.horzResize = grid.vertResize = 1;
    grid.topOffset = grid.bottomOffset = grid.leftOffset = grid.rightOffset = -1;
    return grid;
}

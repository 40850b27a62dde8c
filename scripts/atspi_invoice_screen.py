#!/usr/bin/env python3
"""Reads the invoice screen of a running korvell from outside, through the AT-SPI bus, as a
screen reader does: each grid cell with its column's title, the rows of the totals, and the
messages shown. Prints what it found; exits 1 when the program is not on the bus."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def program():
    desktop = Atspi.get_desktop(0)
    for application in children(desktop):
        if application.get_name() == "korvell":
            return application
    return None


def print_grid(table):
    columns = table.get_n_columns()
    titles = []
    for column in range(columns):
        header = table.get_column_header(column)
        titles.append(header.get_name() if header else table.get_column_description(column) or "")
    print("Grille :", " | ".join(titles))
    for row in range(table.get_n_rows()):
        cells = []
        for column in range(columns):
            cell = table.get_accessible_at(row, column)
            cells.append(f"{titles[column]}={cell.get_name() if cell else ''}")
        print(f"  ligne {row + 1} :", ", ".join(cells))


def main():
    application = program()
    if application is None:
        print("korvell n'est pas sur le bus d'accessibilité", file=sys.stderr)
        return 1
    for node in walk(application):
        role = node.get_role()
        if role == Atspi.Role.TABLE and "Table" in node.get_interfaces():
            print_grid(node)
        elif role == Atspi.Role.LIST_ITEM and any(word in node.get_name() for word in ("Hors Taxe", "TVA", "T.T.C")):
            print("Total :", node.get_name())
        elif role in (Atspi.Role.ALERT, Atspi.Role.NOTIFICATION):
            print("Message :", node.get_name())
    return 0


if __name__ == "__main__":
    sys.exit(main())

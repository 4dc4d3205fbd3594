"""Gene structure records, summaries and figures from Python.

Records are the program's own text: a '>' header line naming a gene, then its CDS location
in the GenBank/EMBL notation, such as ``join(12..80,200..311)`` or
``complement(join(...))``.

    >>> import quorvel
    >>> genes = quorvel.parse(">geneA\\njoin(12..80,200..311)\\n")
    >>> genes[0].name, [intron.phase for intron in genes[0].introns]
    ('geneA', [0])
    >>> quorvel.Figure(genes).svg()[:5]
    '<?xml'

In a notebook a Figure shows itself as SVG.
"""

from __future__ import annotations

import os
from dataclasses import dataclass
from typing import Iterator, NamedTuple, Optional, Sequence, Union, overload

from . import _quorvel

__all__ = [
    "Exon",
    "Figure",
    "Gene",
    "Genes",
    "Intron",
    "Message",
    "RecordError",
    "import_annotation",
    "parse",
    "summary",
]

RecordError = _quorvel.RecordError
RecordError.__doc__ = (
    "A record that stops the parse; str(error) is the program's message, with its 'Ln N'."
)


class Exon(NamedTuple):
    """An exon, its ends in the gene's reading direction (start > end on the complement)."""

    start: int
    end: int
    length: int


class Intron(NamedTuple):
    """The intron between two exons, with its phase (0, 1 or 2)."""

    start: int
    end: int
    length: int
    phase: int


class Message(NamedTuple):
    """A message the parse or import gave, with the line it is about (0: none)."""

    line: int
    text: str


@dataclass(frozen=True)
class Gene:
    """One gene: its name, full genomic length in bp, exons and introns."""

    name: str
    full_length: int
    exons: tuple[Exon, ...]
    introns: tuple[Intron, ...]


def _text(raw: bytes) -> str:
    return raw.decode("utf-8", errors="surrogateescape")


class Genes(Sequence[Gene]):
    """The genes of one parse, in record order, and the messages that did not stop it.

    The genes stay in the program's own memory; a Gene object is made when it is asked for.
    """

    def __init__(self, native: "_quorvel.Genes", records: Optional[str] = None,
                 report: Sequence[Message] = (), closing: str = ""):
        self._native = native
        self.messages: list[Message] = [Message(line, _text(text)) for line, text in native.messages]
        #: The record text an import wrote (None for a parse of records).
        self.records = records
        #: What an import could not carry over, each with its line in the annotation file.
        self.report: list[Message] = list(report)
        #: The import's closing count ("219 genes written, 120 without CDS").
        self.closing = closing

    def __len__(self) -> int:
        return len(self._native)

    @overload
    def __getitem__(self, index: int) -> Gene: ...

    @overload
    def __getitem__(self, index: slice) -> list[Gene]: ...

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self[i] for i in range(*index.indices(len(self)))]
        if index < 0:
            index += len(self)
        if not 0 <= index < len(self):
            raise IndexError("gene index out of range")
        name, full_length, exons, introns = self._native.gene(index)
        return Gene(_text(name), full_length, tuple(Exon(*e) for e in exons),
                    tuple(Intron(*i) for i in introns))

    def __iter__(self) -> Iterator[Gene]:
        for i in range(len(self)):
            yield self[i]

    def __repr__(self) -> str:
        return f"<quorvel.Genes: {len(self)} genes, {len(self.messages)} messages>"

    def to_dataframe(self):
        """One row per exon and intron (gene, kind, number, start, end, length, phase).

        Needs pandas.
        """
        try:
            import pandas
        except ImportError as error:  # pragma: no cover - depends on the machine
            raise ImportError("to_dataframe() needs pandas (python3-pandas)") from error
        rows = []
        for gene in self:
            for number, exon in enumerate(gene.exons, 1):
                rows.append((gene.name, "exon", number, exon.start, exon.end, exon.length, None))
            for number, intron in enumerate(gene.introns, 1):
                rows.append((gene.name, "intron", number, intron.start, intron.end,
                             intron.length, intron.phase))
        frame = pandas.DataFrame(
            rows, columns=["gene", "kind", "number", "start", "end", "length", "phase"])
        frame["phase"] = frame["phase"].astype("Int64")
        return frame


PathOrText = Union[str, bytes, "os.PathLike[str]"]


def _read(source: PathOrText) -> bytes:
    if isinstance(source, os.PathLike):
        with open(source, "rb") as file:
            return file.read()
    if isinstance(source, bytes):
        return source
    # A string is a path when it is one line naming an existing file; otherwise records.
    if "\n" not in source and not source.lstrip().startswith(">") and os.path.isfile(source):
        with open(source, "rb") as file:
            return file.read()
    return source.encode("utf-8", errors="surrogateescape")


def parse(source: PathOrText, *, threads: int = 0) -> Genes:
    """Parses records: the text itself, or the path of a record file.

    Messages about records that were skipped are kept on the result (``.messages``); a
    record that stops the parse raises RecordError with the program's message. ``threads``
    0 uses the cores the process may use. The interpreter's lock is released meanwhile.
    """
    return Genes(_quorvel.parse_text(_read(source), threads))


def summary(genes: Genes) -> str:
    """The summary file's text, the same characters the command line writes (CR LF lines)."""
    return _text(_quorvel.summary(genes._native))


def import_annotation(path: Union[str, "os.PathLike[str]"], genes: Union[None, str, Sequence[str]] = None,
                      transcripts: str = "longest", format: Optional[str] = None) -> Genes:
    """Imports an annotation file (GFF3, GTF, GFF2, GenBank, EMBL, BED12; gzip or not).

    ``genes``: the names or IDs wanted, in the order wanted (a list, or a gene list's
    text); None for every gene. ``transcripts``: "longest" (each gene's longest CDS) or
    "all" (every coding transcript as GENE|TRANSCRIPT). ``format``: told from the content
    unless named. The records are parsed; ``.records`` holds their text and ``.report``
    what could not be carried over.
    """
    gene_list = None
    if genes is not None:
        gene_list = genes if isinstance(genes, str) else "\n".join(genes) + "\n"
    imported = _quorvel.import_annotation(os.fspath(path), gene_list, transcripts, format)
    records = imported["records"]
    report = [Message(line, _text(text)) for line, text in imported["report"]]
    native = _quorvel.parse_text(records, 0) if records else _EMPTY
    return Genes(native, _text(records), report, imported["closing"])


class _EmptyGenes:
    messages: list = []

    def __len__(self) -> int:
        return 0

    def gene(self, index: int):
        raise IndexError("gene index out of range")


_EMPTY = _EmptyGenes()

_SUFFIXES = (".svg", ".pdf", ".png", ".tif", ".tiff", ".jpg", ".jpeg", ".bmp", ".emf")


class Figure:
    """A figure of genes, as the command line's ``--export`` draws it.

    ``zoom`` in percent; ``legend`` adds a key of the colours; ``strand`` marks each gene's
    strand; ``fit_names`` widens the name column to the longest name; ``dpi`` sets a
    bitmap's resolution.
    """

    def __init__(self, genes: Union[Genes, PathOrText], *, zoom: float = 100, legend: bool = False,
                 strand: bool = False, fit_names: bool = False, dpi: int = 0):
        self.genes = genes if isinstance(genes, Genes) else parse(genes)
        options = _quorvel.FigureOptions()
        options.zoom = float(zoom)
        options.legend = legend
        options.strand = strand
        options.fit_names = fit_names
        options.dpi = int(dpi)
        self._options = options

    def svg(self) -> str:
        """The figure as an SVG document."""
        if not len(self.genes):
            raise ValueError("no genes to draw")
        return _text(_quorvel.figure_svg(self.genes._native, self._options))

    def save(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Writes the figure in the format the extension names (.svg; .pdf, .png, .tif,
        .jpg, .bmp, .emf where this build has the graphics backends)."""
        target = os.fspath(path)
        if not target.lower().endswith(_SUFFIXES):
            raise ValueError(f"{target}: the extension names no picture format ({', '.join(_SUFFIXES)})")
        if target.lower().endswith(".svg"):
            with open(target, "w", encoding="utf-8", errors="surrogateescape") as file:
                file.write(self.svg())
            return
        if not _quorvel.have_qt:
            raise RuntimeError("this build writes SVG only (no graphics backends)")
        _quorvel.figure_save(self.genes._native, self._options, target)

    def _repr_svg_(self) -> str:
        return self.svg()

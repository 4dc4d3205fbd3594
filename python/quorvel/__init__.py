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
    "FigureError",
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
FigureError = _quorvel.FigureError
FigureError.__doc__ = (
    "A figure's file that cannot be read: a tree ('FILE:LINE:COLUMN: ...') or colours."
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
    """A message the parse, import or figure gave, with the line it is about (0: none) and,
    for a figure's tree and feature files, the file."""

    line: int
    text: str
    file: str = ""

    def __str__(self) -> str:
        # As the command line writes it after "quorvel: " (the parser's texts name their line).
        if not self.file:
            return self.text
        return f"{self.file}:{self.line}: {self.text}" if self.line else f"{self.file}: {self.text}"


@dataclass(frozen=True)
class Gene:
    """One gene: its name, full genomic length in bp, its CDS exons and the introns between
    them, and the transcript's exons (UTRs included) where the record gives an mRNA line."""

    name: str
    full_length: int
    exons: tuple[Exon, ...]
    introns: tuple[Intron, ...]
    transcript_exons: tuple[Exon, ...] = ()


def _text(raw: bytes) -> str:
    return raw.decode("utf-8", errors="surrogateescape")


def _gene(native) -> Gene:
    name, full_length, exons, introns, transcript = native
    return Gene(_text(name), full_length, tuple(Exon(*e) for e in exons),
                tuple(Intron(*i) for i in introns), tuple(Exon(*e) for e in transcript))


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
        return _gene(self._native.gene(index))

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


def summary(genes: Genes, *, utr_lengths: bool = False) -> str:
    """The summary file's text, the same characters the command line writes (CR LF lines).

    ``utr_lengths`` adds each gene's UTR lengths to its line, as ``--utr-lengths`` does.
    """
    return _text(_quorvel.summary(genes._native, utr_lengths))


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
_EXON_NUMBERS = {None: 0, False: 0, "cds": 1, "all": 2}
_STYLES = {"default": False, "colour-blind": True, "colorblind": True}

PathLike = Union[str, "os.PathLike[str]"]


def _named_text(source: Union[PathLike, bytes], default_name: str,
                is_text=lambda text: False) -> tuple[str, str]:
    """(name, text) of a file given by its path, or given as its text (bytes, or a string
    that is no file's path and looks like the file's content)."""
    if isinstance(source, bytes):
        return default_name, _text(source)
    if isinstance(source, str) and ("\n" in source or is_text(source)) and not os.path.isfile(source):
        return default_name, source
    path = os.fspath(source)
    with open(path, "rb") as file:
        return path, _text(file.read())


def _looks_like_newick(text: str) -> bool:
    return text.rstrip().endswith(";") and "(" in text


def _number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _paper_length(value, name: str) -> Optional[str]:
    """A length as the command line writes it; a bare number counts millimetres."""
    if value is None or isinstance(value, str):
        return value
    if _number(value):
        return f"{float(value)!r}mm"
    raise TypeError(f"{name} takes a length such as '180mm' or a number of mm, not {value!r}")


def _point_size(value) -> Optional[str]:
    if value is None or isinstance(value, str):
        return value
    if _number(value):
        return f"{float(value)!r}pt"
    raise TypeError(f"font_size takes '8pt' or a number of points, not {value!r}")


def _intron_cap(value, default: int) -> int:
    if value is True:
        return default
    if value is False or value is None:
        return 0
    if isinstance(value, int) and value >= 1:
        return value
    raise ValueError(f"shorten_introns takes True or a length in bp, 1 and up, not {value!r}")


class Figure:
    """A figure of genes, as the command line's ``quorvel draw`` draws it.

    ``zoom`` in percent; ``legend`` adds a key of the colours; ``strand`` marks each gene's
    strand; ``fit_names`` widens the name column to the longest name; ``dpi`` sets a
    bitmap's resolution; ``style="colour-blind"`` gives the phases colours every reader
    tells apart; ``exon_numbers`` "cds" or "all" numbers the exons; ``colors`` a colours
    file (path or text, lines of NAME<TAB>#rrggbb); ``align`` "row", "start", "stop" or
    "genome" lines the rows up (``--align``). Records with an mRNA line draw their UTRs.

    A gene-family figure: ``tree`` a Newick tree (a path, or the tree's text) drawn left of
    the names, the rows in its leaves' order; ``features`` one or more feature files (paths,
    or ``(name, text)`` pairs; HMMER's --domtblout, InterProScan TSV, MEME XML or a TSV of
    name start end label [#RRGGBB]) drawn over the exons; ``feature_coords`` what a TSV's
    positions count ("aa", "cds" or "genome"); ``max_evalue`` leaves out weaker hits;
    ``id_map`` a file of two columns (a name in the tree or feature files, then the
    record's); ``cladogram`` aligns the leaves; ``support`` writes the support values.
    What the files gave rise to (leaves without a record, unmatched names, clipped
    features) is kept in ``.messages``; a tree that cannot be read raises FigureError.

    At paper size, as the command line's ``--width`` and the options beside it lay the
    figure out (any of these but ``dpi`` asks for it; the zoom is then not used):
    ``width`` and ``height`` the whole figure's size ("180mm", "8.5cm", "3in", "510pt",
    "600px", or a number of mm; 180 mm wide unless given; with a height the rows share it);
    ``font_size`` the names' size ("8pt" or a number of points, 2 to 72; labels a little
    smaller); ``dpi`` a bitmap's resolution (300 unless given; a 180 mm PNG at 300 dpi is
    2,126 pixels wide); ``scale_bar`` a scale bar in place of the two rulers;
    ``shorten_introns`` True (100 bp) or a length in bp: introns longer than that are drawn
    that long, with a break mark; ``long_names`` "fit" (a smaller name font that fits names
    longer than 30% of the width) or "ellipsis" (cut with "...", the default); ``page``
    "a4" or "letter": a PDF of pages of whole rows with 15 mm margins (for SVG and bitmaps
    without a ``width``, the page's width less its margins). The SVG then gives its width and
    height in mm with a viewBox of a grid of 720 per inch.
    """

    def __init__(self, genes: Union[Genes, PathOrText], *, zoom: float = 100, legend: bool = False,
                 strand: bool = False, fit_names: bool = False, dpi: int = 0,
                 style: str = "default", exon_numbers: Optional[str] = None,
                 colors: Union[None, PathLike, bytes] = None, align: str = "row",
                 tree: Union[None, PathLike, bytes] = None,
                 features: Union[None, PathLike, tuple[str, Union[str, bytes]],
                                 Sequence[Union[PathLike, tuple[str, Union[str, bytes]]]]] = None,
                 feature_coords: str = "aa", max_evalue: Optional[float] = None,
                 id_map: Union[None, PathLike, bytes] = None, cladogram: bool = False,
                 support: bool = False, width: Union[None, str, float] = None,
                 height: Union[None, str, float] = None,
                 font_size: Union[None, str, float] = None, scale_bar: bool = False,
                 shorten_introns: Union[bool, int] = False, long_names: Optional[str] = None,
                 page: Optional[str] = None):
        self.genes = genes if isinstance(genes, Genes) else parse(genes)
        if not isinstance(self.genes._native, _quorvel.Genes):
            raise ValueError("no genes to draw")  # an import that wrote none
        if style not in _STYLES:
            raise ValueError(f"style takes default or colour-blind, not {style!r}")
        if exon_numbers not in _EXON_NUMBERS:
            raise ValueError(f"exon_numbers takes 'cds', 'all' or None, not {exon_numbers!r}")
        if max_evalue is not None and not max_evalue >= 0:
            raise ValueError("max_evalue takes a number of 0 or more")
        options = _quorvel.FigureOptions()
        options.zoom = float(zoom)
        options.legend = legend
        options.strand = strand
        options.fit_names = fit_names
        options.dpi = int(dpi)
        options.colour_blind = _STYLES[style]
        options.exon_numbers = _EXON_NUMBERS[exon_numbers]
        options.align = align
        if colors is not None:
            options.colors_file, options.colors = _named_text(
                colors, "colors", lambda text: "\t" in text)
        if (width is not None or height is not None or font_size is not None or scale_bar
                or shorten_introns is not False or long_names is not None or page is not None):
            options.set_paper(_paper_length(width, "width"), _paper_length(height, "height"),
                              _point_size(font_size), page, long_names, bool(scale_bar),
                              _intron_cap(shorten_introns, options.default_intron_cap))
        self._options = options
        named_tree = None if tree is None else _named_text(tree, "tree", _looks_like_newick)
        named_map = None if id_map is None else _named_text(id_map, "id-map", lambda t: "\t" in t)
        if features is None:
            features = []
        elif isinstance(features, (str, bytes, os.PathLike, tuple)):
            features = [features]
        named_features = []
        for entry in features:
            if isinstance(entry, tuple):
                name, text, *format = entry
                named_features.append((name, _text(text) if isinstance(text, bytes) else text,
                                       format[0] if format else ""))
            else:
                named_features.append((*_named_text(entry, "features"), ""))
        self._native = _quorvel.Figure(self.genes._native, options, named_tree, named_features,
                                       named_map, feature_coords, max_evalue, cladogram, support)
        #: Findings about the tree and feature files, each with its file and line.
        self.messages: list[Message] = [Message(line, _text(text), _text(file))
                                        for file, line, text in self._native.messages]

    @property
    def rows(self) -> list[Gene]:
        """The figure's rows top to bottom: the tree's order, with a row for each leaf
        without a record."""
        return [_gene(self._native.gene(i)) for i in range(len(self._native))]

    def svg(self) -> str:
        """The figure as an SVG document (written by the core; no graphics backend needed)."""
        if not len(self._native):
            raise ValueError("no genes to draw")
        return _text(self._native.svg())

    def save(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Writes the figure in the format the extension names (.svg; .pdf, .png, .tif,
        .jpg, .bmp, .emf where this build has the graphics backends), whole or not at all."""
        target = os.fspath(path)
        if not target.lower().endswith(_SUFFIXES):
            raise ValueError(f"{target}: the extension names no picture format ({', '.join(_SUFFIXES)})")
        if not target.lower().endswith(".svg") and not _quorvel.have_qt:
            raise RuntimeError("this build writes SVG only (no graphics backends)")
        if not len(self._native):
            raise ValueError("no genes to draw")
        self._native.save(target)

    def _repr_svg_(self) -> str:
        return self.svg()

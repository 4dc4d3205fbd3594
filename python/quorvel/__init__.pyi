import os
from typing import Iterator, NamedTuple, Optional, Sequence, Union, overload

PathOrText = Union[str, bytes, os.PathLike[str]]

class RecordError(ValueError): ...
class FigureError(ValueError): ...

class Exon(NamedTuple):
    start: int
    end: int
    length: int

class Intron(NamedTuple):
    start: int
    end: int
    length: int
    phase: int

class Message(NamedTuple):
    line: int
    text: str
    file: str = ""

class Gene:
    name: str
    full_length: int
    exons: tuple[Exon, ...]
    introns: tuple[Intron, ...]
    transcript_exons: tuple[Exon, ...]
    def __init__(self, name: str, full_length: int, exons: tuple[Exon, ...],
                 introns: tuple[Intron, ...], transcript_exons: tuple[Exon, ...] = ...) -> None: ...

class Genes(Sequence[Gene]):
    messages: list[Message]
    records: Optional[str]
    report: list[Message]
    closing: str
    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, index: int) -> Gene: ...
    @overload
    def __getitem__(self, index: slice) -> list[Gene]: ...
    def __iter__(self) -> Iterator[Gene]: ...
    def to_dataframe(self): ...

def parse(source: PathOrText, *, threads: int = 0) -> Genes: ...
def summary(genes: Genes, *, utr_lengths: bool = False) -> str: ...
def import_annotation(path: Union[str, os.PathLike[str]],
                      genes: Union[None, str, Sequence[str]] = None,
                      transcripts: str = "longest", format: Optional[str] = None) -> Genes: ...

PathLike = Union[str, os.PathLike[str]]
NamedText = Union[tuple[str, Union[str, bytes]], tuple[str, Union[str, bytes], str]]

class Figure:
    genes: Genes
    messages: list[Message]
    def __init__(self, genes: Union[Genes, PathOrText], *, zoom: float = 100,
                 legend: bool = False, strand: bool = False, fit_names: bool = False,
                 dpi: int = 0, style: str = "default", exon_numbers: Optional[str] = None,
                 colors: Union[None, PathLike, bytes] = None, align: str = "row",
                 tree: Union[None, PathLike, bytes] = None,
                 features: Union[None, PathLike, NamedText,
                                 Sequence[Union[PathLike, NamedText]]] = None,
                 feature_coords: str = "aa", max_evalue: Optional[float] = None,
                 id_map: Union[None, PathLike, bytes] = None, cladogram: bool = False,
                 support: bool = False, width: Union[None, str, float] = None,
                 height: Union[None, str, float] = None,
                 font_size: Union[None, str, float] = None, scale_bar: bool = False,
                 shorten_introns: Union[bool, int] = False, long_names: Optional[str] = None,
                 page: Optional[str] = None) -> None: ...
    @property
    def rows(self) -> list[Gene]: ...
    def svg(self) -> str: ...
    def save(self, path: Union[str, os.PathLike[str]]) -> None: ...
    def _repr_svg_(self) -> str: ...

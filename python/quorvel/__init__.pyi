import os
from typing import Iterator, NamedTuple, Optional, Sequence, Union, overload

PathOrText = Union[str, bytes, os.PathLike[str]]

class RecordError(ValueError): ...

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

class Gene:
    name: str
    full_length: int
    exons: tuple[Exon, ...]
    introns: tuple[Intron, ...]
    def __init__(self, name: str, full_length: int, exons: tuple[Exon, ...],
                 introns: tuple[Intron, ...]) -> None: ...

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
def summary(genes: Genes) -> str: ...
def import_annotation(path: Union[str, os.PathLike[str]],
                      genes: Union[None, str, Sequence[str]] = None,
                      transcripts: str = "longest", format: Optional[str] = None) -> Genes: ...

class Figure:
    genes: Genes
    def __init__(self, genes: Union[Genes, PathOrText], *, zoom: float = 100,
                 legend: bool = False, strand: bool = False, fit_names: bool = False,
                 dpi: int = 0) -> None: ...
    def svg(self) -> str: ...
    def save(self, path: Union[str, os.PathLike[str]]) -> None: ...
    def _repr_svg_(self) -> str: ...
